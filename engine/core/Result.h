#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace engine
{

/// The outcome of an operation on input that can be wrong (a file, a saved value, an option):
/// either a value or a message that says what was wrong and where. Callers must look at it.
template <typename T>
class [[nodiscard]] Result
{
public:
    /// A successful result holding `value`.
    static Result Ok(T value) { return Result(std::move(value)); }
    /// A failed result with a human-readable message naming what and where.
    static Result Fail(std::string message) { return Result(std::nullopt, std::move(message)); }

    /// True when a value is present.
    bool IsOk() const { return m_Value.has_value(); }
    explicit operator bool() const { return IsOk(); }
    /// The value; only valid when IsOk().
    T& Value()
    {
        assert(IsOk());
        return *m_Value;
    }
    /// The value; only valid when IsOk().
    const T& Value() const
    {
        assert(IsOk());
        return *m_Value;
    }
    /// The failure message; empty on success.
    const std::string& Error() const { return m_Error; }

private:
    explicit Result(T value) : m_Value(std::move(value)) {}
    Result(std::nullopt_t, std::string error) : m_Error(std::move(error)) {}

    std::optional<T> m_Value;
    std::string m_Error;
};

/// A result without a value: success, or a failure message.
class [[nodiscard]] Status
{
public:
    /// Success.
    static Status Ok() { return Status(); }
    /// Failure with a message naming what and where.
    static Status Fail(std::string message) { return Status(std::move(message)); }

    /// True on success.
    bool IsOk() const { return !m_Failed; }
    explicit operator bool() const { return IsOk(); }
    /// The failure message; empty on success.
    const std::string& Error() const { return m_Error; }

private:
    Status() = default;
    explicit Status(std::string error) : m_Error(std::move(error)), m_Failed(true) {}

    std::string m_Error;
    bool m_Failed = false;
};

} // namespace engine
