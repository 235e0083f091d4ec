#pragma once
// Names as the engine matches them: it folds the ASCII letters A to Z and nothing else,
// so "É" and "é" are two names while "Album" and "ALBUM" are one.
#include <functional>
#include <string>
#include <unordered_map>

namespace platform {

// Equal texts when ASCII letters are folded; every other character must be the same.
bool EqualsAsciiNoCase(const std::wstring& a, const std::wstring& b);

// The text with its ASCII letters a to z made capitals: two names the engine takes for
// one give the same key.
std::wstring FoldAsciiCase(std::wstring text);

// The entry texts of a list, by index.
using NameEntry = std::function<std::wstring(int index)>;

// The entry that stands for a stored name: the first one equal to it, else the first one
// equal to it with ASCII letters folded; -1 when there is none.
int FindName(int count, const NameEntry& entry, const std::wstring& name);

// A list's entries by their names, for many look-ups in a long list: Find gives the
// entry FindName would, in constant time.
template <typename Value>
class NameIndex {
public:
    void Clear()
    {
        m_exact.clear();
        m_folded.clear();
    }
    // Entries are added in the list's order: the first entry of a name keeps it.
    void Add(const std::wstring& name, const Value& value)
    {
        m_exact.emplace(name, value);
        m_folded.emplace(FoldAsciiCase(name), value);
    }
    // The entry equal to the name, else the one equal with ASCII letters folded; null
    // when there is none.
    const Value* Find(const std::wstring& name) const
    {
        if (const auto exact = m_exact.find(name); exact != m_exact.end())
            return &exact->second;
        const auto folded = m_folded.find(FoldAsciiCase(name));
        return folded == m_folded.end() ? nullptr : &folded->second;
    }

private:
    std::unordered_map<std::wstring, Value> m_exact;
    std::unordered_map<std::wstring, Value> m_folded;
};

} // namespace platform
