// Opens the served browser build in headless Chromium (the system's, driven by playwright-core; no browser
// is downloaded), waits until the game has drawn its first frame and saves a screenshot at phone size.
//   node scripts/web_check.js URL PNG [CHROMIUM]
// Exit status 1, with the page's console on stderr, when the first frame does not come within 30 s.
const { chromium } = require('playwright-core');

const [url, png, browser = 'chromium'] = process.argv.slice(2);
const flags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader'];

(async () => {
  const b = await chromium.launch({ executablePath: browser, args: flags });
  const lines = [];
  try {
    const page = await (await b.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true })).newPage();
    page.on('console', (m) => lines.push(m.text()));
    page.on('pageerror', (e) => lines.push('page error: ' + e.message));
    const start = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => document.getElementById('loading').style.display === 'none', null,
                               { timeout: 30000 });
    const firstFrame = Date.now() - start;
    await page.waitForTimeout(500); // the splash's first moments
    await page.screenshot({ path: png });
    console.log(`first frame ${firstFrame} ms after the page opened`);
  } catch (e) {
    console.error('web check: ' + e.message.split('\n')[0]);
    for (const l of lines) console.error('  page: ' + l);
    process.exitCode = 1;
  } finally {
    await b.close();
  }
})();
