#include "document/session/foreignkeymap.h"

#include "platform/names.h"

const ForeignKey* ForeignKeyMapEntry::FindKeyTo(const std::wstring& parent) const
{
    for (const ForeignKey& key : m_arrForeignKeys)
        if (platform::EqualsAsciiNoCase(key.m_strParentTable, parent))
            return &key;
    return nullptr;
}

void ForeignKeyMap::IndexNames() const
{
    m_exactNames.clear();
    m_foldedNames.clear();
    // The first entry of a name keeps it.
    for (size_t i = 0; i < m_arrEntries.size(); ++i) {
        const std::wstring& name = m_arrEntries[i].m_strTableName;
        m_exactNames.emplace(name, static_cast<int>(i));
        m_foldedNames.emplace(platform::FoldAsciiCase(name), static_cast<int>(i));
    }
    m_nIndexedEntries = m_arrEntries.size();
}

int ForeignKeyMap::FindTable(const std::wstring& name) const
{
    if (m_nIndexedEntries != m_arrEntries.size())
        IndexNames();
    if (const auto exact = m_exactNames.find(name); exact != m_exactNames.end())
        return exact->second;
    const auto folded = m_foldedNames.find(platform::FoldAsciiCase(name));
    return folded == m_foldedNames.end() ? -1 : folded->second;
}
