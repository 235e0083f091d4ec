/*
 * Matches names with only ASCII letters folded to capitals, preferring an exact match over a
 * folded one.
 */
#include "platform/names.h"

namespace platform {

namespace {

wchar_t FoldAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? wchar_t(c - L'a' + L'A') : c; }

} // namespace

bool EqualsAsciiNoCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

std::wstring FoldAsciiCase(std::wstring text)
{
    for (wchar_t& c : text)
        c = FoldAscii(c);
    return text;
}

int FindName(int count, const NameEntry& entry, const std::wstring& name)
{
    int folded = -1;
    for (int i = 0; i < count; ++i) {
        const std::wstring text = entry(i);
        if (text == name)
            return i;
        // Only the first folded match is kept, and the loop goes on because a later entry may
        // match exactly: for "Album", the entries "ALBUM", "Album" give 1.
        if (folded < 0 && EqualsAsciiNoCase(text, name))
            folded = i;
    }
    return folded;
}

} // namespace platform
