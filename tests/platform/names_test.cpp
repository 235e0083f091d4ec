#include "platform/names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The index finds, for every name, the entry the linear look-up finds: the equal name
// before one equal but for ASCII letter case, the first entry of a name, and no folding of
// letters beyond ASCII.
TEST(NameIndex, FindsTheEntryTheLinearLookUpFinds)
{
    const std::vector<std::wstring> list = {L"Album", L"album", L"ALBUM", L"Émile", L"track", L"Track"};
    platform::NameIndex<int> index;
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        index.Add(list[static_cast<size_t>(i)], i);
    const auto linear = [&list](const std::wstring& name) {
        return platform::FindName(static_cast<int>(list.size()), [&list](int i) { return list[static_cast<size_t>(i)]; },
                                  name);
    };
    const struct {
        const wchar_t* name;
        int entry;
    } cases[] = {
        {L"Album", 0}, {L"album", 1}, {L"ALBUM", 2}, {L"aLbUm", 0}, {L"Émile", 3},
        {L"émile", -1}, {L"TRACK", 4}, {L"Track", 5}, {L"", -1},   {L"albums", -1},
    };
    for (const auto& c : cases) {
        const int* found = index.Find(c.name);
        EXPECT_EQ(found ? *found : -1, c.entry) << testing::PrintToString(std::wstring(c.name));
        EXPECT_EQ(linear(c.name), c.entry) << testing::PrintToString(std::wstring(c.name));
    }
    index.Clear();
    EXPECT_EQ(index.Find(L"Album"), nullptr);
}

} // namespace
