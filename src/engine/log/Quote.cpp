#include "engine/log/Quote.h"

namespace fb {

std::string inQuotes(std::string_view text, size_t max) {
    static const char* Hex = "0123456789ABCDEF";
    std::string out = "\"";
    const std::string_view shown = text.substr(0, max);
    for (unsigned char c : shown) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            out += "\\x";
            out.push_back(Hex[c >> 4]);
            out.push_back(Hex[c & 15]);
        }
    }
    out.push_back('"');
    if (shown.size() < text.size()) out += "...";
    return out;
}

} // namespace fb
