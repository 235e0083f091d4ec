/*
 * Finds a table's first foreign key to a parent by ASCII-case-folded name, and finds map entries
 * by table name through a hash index that is rebuilt lazily when the number of entries changes.
 */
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
    m_names.Clear();
    for (size_t i = 0; i < m_arrEntries.size(); ++i)
        m_names.Add(m_arrEntries[i].m_strTableName, static_cast<int>(i));
    m_nIndexedEntries = m_arrEntries.size();
}

int ForeignKeyMap::FindTable(const std::wstring& name) const
{
    // A different count means entries were added or removed since the last index. A rename in
    // place keeps the count, so IndexNames must be called for it.
    if (m_nIndexedEntries != m_arrEntries.size())
        IndexNames();
    const int* entry = m_names.Find(name);
    return entry ? *entry : -1;
}
