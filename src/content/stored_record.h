#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content/utc_time.h"

namespace gf {

class KeyValueStore;

// Reading and writing of the player records, each a JSON object stored whole under its own key.
//
// Each record lists its members once, in stored order, as a function template over a field
// visitor: the Reader fills the fields from the stored object, the Writer builds the text from
// them, so a new member is one line.
//
// A stored text that is not a JSON object, is longer than kMaxRecordBytes, or has a member of the
// wrong type or out of range, is logged as an error naming the key; the text is kept under
// "<key>.corrupt" (the latest bad text wins) and the record is written back at once: with its
// defaults when the text is no object, else with every good member and the defaults for the bad
// ones. The player keeps what can be read, and the bad text stays in the store for a look later.
class StoredRecord {
public:
    // A record is read at every use (each sound reads the settings): a huge text would slow play.
    static constexpr std::size_t kMaxRecordBytes = 64 * 1024;

    // Fills fields from a stored object; a field without a member, or with a bad member, keeps its
    // value. A whole number may be written as 27, 27.0 or 2.7e1.
    class Reader {
    public:
        void Int(std::string_view name, std::int32_t& field, std::int32_t minimum = INT32_MIN,
                 std::int32_t maximum = INT32_MAX);
        void Bool(std::string_view name, bool& field);
        void OptionalString(std::string_view name, std::optional<std::string>& field);
        // A well-formed date the clock cannot hold is held at the nearer end of its range (long past
        // or far future), not a bad member; its text goes to `beyondClock` (when given, else it is
        // cleared) so that the record writes back what was stored while the time is unchanged.
        void Time(std::string_view name, UtcTime& field, std::string* beyondClock = nullptr);

    private:
        friend class StoredRecord;
        struct Impl;
        explicit Reader(Impl& impl) : _impl(impl) {}
        Impl& _impl;
    };

    // Builds the compact JSON text of a record, members in the order written.
    class Writer {
    public:
        Writer();
        ~Writer();
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;
        void Int(std::string_view name, std::int32_t value, std::int32_t minimum = INT32_MIN,
                 std::int32_t maximum = INT32_MAX);
        void Bool(std::string_view name, bool value);
        void OptionalString(std::string_view name, const std::optional<std::string>& value);
        // `beyondClock`: the stored text Reader::Time kept, written instead of `value` while `value`
        // is still the time that text was held at.
        void Time(std::string_view name, UtcTime value, const std::string* beyondClock = nullptr);
        std::string Text() const;

    private:
        struct Impl;
        std::unique_ptr<Impl> _impl;
    };

    // A missing key: `save` runs at once, so the defaults are stored. Otherwise `read` fills the
    // record from the stored object (see above for bad text).
    static void Load(KeyValueStore& store, std::string_view key, const std::function<void(Reader&)>& read,
                     const std::function<void()>& save);
    static std::string BackupKey(std::string_view key) { return std::string(key) + ".corrupt"; }
};

}  // namespace gf
