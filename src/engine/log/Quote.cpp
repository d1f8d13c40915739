/*
 * Rewrites text byte by byte for use in messages, with unwanted bytes turned into \xNN by one
 * shared helper.
 */
#include "engine/log/Quote.h"

namespace fb {

namespace {

void escape(std::string& out, unsigned char c) {
    static const char* Hex = "0123456789ABCDEF";
    out += "\\x";
    // High four bits first: byte 0x1B gives digits 1 and B, so \x1B.
    out.push_back(Hex[c >> 4]);
    out.push_back(Hex[c & 15]);
}

} // namespace

std::string inQuotes(std::string_view text, size_t max) {
    std::string out = "\"";
    const std::string_view shown = text.substr(0, max);
    for (unsigned char c : shown) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
            out.push_back(static_cast<char>(c));
        else
            escape(out, c);
    }
    out.push_back('"');
    if (shown.size() < text.size()) out += "...";
    return out;
}

std::string printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        // Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable; so do quotes and
        // backslashes.
        if (c < 0x20 || c == 0x7F)
            escape(out, c);
        else
            out.push_back(static_cast<char>(c));
    }
    return out;
}

} // namespace fb
