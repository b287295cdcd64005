/*
 * Keeps the store's values in an ordered map; writes change it directly and report success, as no
 * storage lies behind it.
 */
#include "engine/store/MemoryStore.h"

namespace engine
{

std::optional<StoreValue> MemoryStore::Find(std::string_view key) const
{
    const auto it = m_Values.find(key);
    if (it == m_Values.end())
    {
        return std::nullopt;
    }
    return it->second;
}

Status MemoryStore::Set(std::string_view key, StoreValue value)
{
    m_Values.insert_or_assign(std::string(key), std::move(value));
    return Status::Ok();
}

Status MemoryStore::Delete(std::string_view key)
{
    if (const auto it = m_Values.find(key); it != m_Values.end())
    {
        m_Values.erase(it);
    }
    return Status::Ok();
}

Status MemoryStore::Apply(const StoreBatch& batch)
{
    // Writes take effect in batch order, so the last one for a key wins: a set followed by a
    // delete leaves the key absent. An entry without a value is a delete.
    for (const StoreBatch::Write& w : batch.Writes())
    {
        if (w.value)
        {
            m_Values.insert_or_assign(w.key, *w.value);
        }
        else if (const auto it = m_Values.find(w.key); it != m_Values.end())
        {
            m_Values.erase(it);
        }
    }
    return Status::Ok();
}

} // namespace engine
