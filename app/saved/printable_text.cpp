#include "app/saved/printable_text.h"

std::string PrintableText(const std::string& text, size_t longest)
{
    std::string shown;
    for (size_t i = 0; i < text.size() && i < longest; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        shown.push_back(c < 0x20 || c == 0x7F ? '?' : text[i]);
    }
    if (text.size() > longest)
        shown += "...";
    return shown;
}
