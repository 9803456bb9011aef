#include "cache/FreePageRecovery.h"

#include <sqlite3.h>
#include <sqlite3recover.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Files.h"
#include "platform/Text.h"

namespace {

// The name recovery is asked to give its lost-and-found table. It takes
// another ("lost_and_found_0", ...) when the database has a table of this
// name; the table it makes is told by its columns (see LostAndFoundName).
const char kLostAndFound[] = "lost_and_found";
// The columns recovery puts before a record's fields: the root page of the
// tree the record's page seemed to belong to, the page, the number of
// fields and the rowid (NULL when the page is no table leaf).
const char kLostAndFoundColumns[] = "(rootpgno INTEGER, pgno INTEGER, nfield INTEGER, id INTEGER, ";
constexpr int kLeadingColumns = 4;

// ---------------------------------------------------------------- shapes

// What a field of a record must hold to be the value of a column.
enum class FieldRule : unsigned char {
    Any,           // a column of the file's schema that the output does not have
    NullOrInteger, // entry_ID: SQLite stores NULL for an INTEGER PRIMARY KEY
    PropertyList,  // a blob starting "bplist00"
    NullOrBlob,
    Integer,
    Text,
    NullOrText,
    BlobOrText,
};

struct ColumnRule {
    const char* name;
    FieldRule rule;
    bool required;   // a record that ends before it is not of the table's shape
};

struct TableRules {
    const char* table;
    std::vector<ColumnRule> columns;   // the output table's columns, in their order there
};

// The three tables of the output, with today's columns in their order.
const TableRules& Rules(int table) {
    static const TableRules kTables[] = {
        {"cfurl_cache_blob_data",
         {{"entry_ID", FieldRule::NullOrInteger, false},
          {"response_object", FieldRule::PropertyList, true},
          {"request_object", FieldRule::PropertyList, true},
          {"proto_props", FieldRule::NullOrBlob, false},
          {"user_info", FieldRule::NullOrBlob, false}}},
        {"cfurl_cache_response",
         {{"entry_ID", FieldRule::NullOrInteger, false},
          {"version", FieldRule::Integer, true},
          {"hash_value", FieldRule::Integer, true},
          {"storage_policy", FieldRule::Integer, true},
          {"request_key", FieldRule::Text, true},
          {"time_stamp", FieldRule::Text, true},
          {"partition", FieldRule::NullOrText, false}}},
        {"cfurl_cache_receiver_data",
         {{"entry_ID", FieldRule::NullOrInteger, false},
          {"isDataOnFS", FieldRule::Integer, true},
          {"receiver_data", FieldRule::BlobOrText, true}}},
    };
    return kTables[table];
}
constexpr int kTableCount = 3;
constexpr int kReceiverTable = 2;

// One table's record layout in the file being read: for each field of a
// record, which output column it fills (-1: none) and what it must hold.
struct RecordLayout {
    std::vector<int> target;
    std::vector<FieldRule> rule;
    int requiredFields = 0;   // the fewest fields a record of this table has
};

// The layout of `table` from the file's column names (today's columns when
// the schema does not say). A column the file lacks is NULL in the output
// (isDataOnFS: 0), and is not required.
RecordLayout LayoutOf(int table, const std::vector<std::string>& fileColumns) {
    const TableRules& rules = Rules(table);
    std::vector<std::string> names = fileColumns;
    if (names.empty())
        for (const ColumnRule& column : rules.columns) names.push_back(column.name);
    RecordLayout layout;
    for (std::size_t field = 0; field < names.size(); ++field) {
        int target = -1;
        for (std::size_t c = 0; c < rules.columns.size(); ++c)
            if (sqlite3_stricmp(names[field].c_str(), rules.columns[c].name) == 0) target = int(c);
        layout.target.push_back(target);
        layout.rule.push_back(target < 0 ? FieldRule::Any : rules.columns[std::size_t(target)].rule);
        if (target >= 0 && rules.columns[std::size_t(target)].required) layout.requiredFields = int(field) + 1;
    }
    return layout;
}

bool Fits(FieldRule rule, sqlite3_stmt* row, int column) {
    const int type = sqlite3_column_type(row, column);
    switch (rule) {
    case FieldRule::Any: return true;
    case FieldRule::NullOrInteger: return type == SQLITE_NULL || type == SQLITE_INTEGER;
    case FieldRule::PropertyList:
        return type == SQLITE_BLOB && sqlite3_column_bytes(row, column) >= 8 &&
               std::memcmp(sqlite3_column_blob(row, column), "bplist00", 8) == 0;
    case FieldRule::NullOrBlob: return type == SQLITE_NULL || type == SQLITE_BLOB;
    case FieldRule::Integer: return type == SQLITE_INTEGER;
    case FieldRule::Text: return type == SQLITE_TEXT;
    case FieldRule::NullOrText: return type == SQLITE_NULL || type == SQLITE_TEXT;
    case FieldRule::BlobOrText: return type == SQLITE_BLOB || type == SQLITE_TEXT;
    }
    return false;
}

// The column names of `table` in the file, in their order; empty when the
// file has no such table or its schema cannot be read.
std::vector<std::string> FileColumns(sqlite3* db, const char* table) {
    std::vector<std::string> names;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1) ORDER BY cid", -1, &statement, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* name = sqlite3_column_text(statement, 0);
            names.push_back(name ? reinterpret_cast<const char*>(name) : "");
        }
    }
    sqlite3_finalize(statement);
    return names;
}

// ---------------------------------------------------------------- sorting

std::uint64_t HashBytes(std::uint64_t hash, const void* bytes, std::size_t count) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < count; ++i) hash = (hash ^ b[i]) * 0x100000001b3ULL;
    return hash;
}

// Receives the statements recovery writes: the live tables' rows are
// dropped as they come; each lost-and-found record is read back from its
// statement, and written to the output table whose shape it has.
class RecordSorter {
public:
    RecordSorter(sqlite3* out, FreePageRecovery& result) : out_(out), result_(result) {}
    ~RecordSorter() {
        sqlite3_finalize(values_);
        for (Table& table : tables_) {
            sqlite3_finalize(table.insert);
            sqlite3_finalize(table.same);
        }
    }

    // Prepares the output's statements for the file's layouts. False on an
    // SQLite error, kept in problem().
    bool Prepare(sqlite3* input) {
        for (int t = 0; t < kTableCount; ++t) {
            Table& table = tables_[t];
            const TableRules& rules = Rules(t);
            table.layout = LayoutOf(t, FileColumns(input, rules.table));
            std::string columns, places, same = "SELECT 1 FROM ";
            same += rules.table;
            same += " WHERE rowid = ?1";
            for (std::size_t c = 0; c < rules.columns.size(); ++c) {
                const std::string number = std::to_string(c + 1);
                columns += (c ? ", " : "") + std::string(rules.columns[c].name);
                places += (c ? ", ?" : "?") + number;
                same += " AND " + std::string(rules.columns[c].name) + " IS ?" + std::to_string(c + 2);
            }
            const std::string insert = "INSERT INTO " + std::string(rules.table) + "(" + columns + ") VALUES(" + places + ")";
            if (!PrepareOut(insert, table.insert) || !PrepareOut(same, table.same)) return false;
        }
        return true;
    }

    // One statement of recovery's output.
    int Take(const char* sql) {
        if (!insertPrefix_.empty() && std::strncmp(sql, insertPrefix_.c_str(), insertPrefix_.size()) == 0)
            return AddRecord(sql + insertPrefix_.size());
        if (std::strncmp(sql, "CREATE TABLE ", 13) == 0) {
            const std::string name = LostAndFoundName(sql + 13);
            if (!name.empty()) insertPrefix_ = "INSERT INTO " + name + " VALUES(";
        }
        return SQLITE_OK;
    }

    // What stopped the sorting, when anything did.
    const std::u16string& problem() const { return problem_; }
    std::uint64_t recordsSeen() const { return recordsSeen_; }

private:
    struct Table {
        RecordLayout layout;
        sqlite3_stmt* insert = nullptr;
        sqlite3_stmt* same = nullptr;   // whether a written row equals the one bound
        std::unordered_multimap<std::uint64_t, sqlite3_int64> written;   // hash of the values -> rowid
    };

    bool PrepareOut(const std::string& sql, sqlite3_stmt*& statement) {
        if (sqlite3_prepare_v2(out_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) return true;
        Fail();
        return false;
    }
    int Fail() {
        problem_ = u"the recovered records could not be kept: " + platform::Utf8ToWide(sqlite3_errmsg(out_));
        return sqlite3_errcode(out_) == SQLITE_OK ? SQLITE_ERROR : sqlite3_errcode(out_);
    }

    // The name of the table whose statement `rest` (after "CREATE TABLE ")
    // makes, when it is recovery's lost-and-found table: "lost_and_found" or
    // that with "_" and a number, with recovery's own leading columns. The
    // last such statement names it: a table of the database of that name
    // and shape comes before (recovery then picks another name), and the
    // rows of the database's tables come as "INSERT OR IGNORE INTO 'name'(...)".
    static std::string LostAndFoundName(const char* rest) {
        const std::size_t base = std::strlen(kLostAndFound);
        if (std::strncmp(rest, kLostAndFound, base) != 0) return {};
        std::size_t end = base;
        if (rest[end] == '_') {
            ++end;
            const std::size_t digits = end;
            while (rest[end] >= '0' && rest[end] <= '9') ++end;
            if (end == digits) return {};
        }
        if (std::strncmp(rest + end, kLostAndFoundColumns, std::strlen(kLostAndFoundColumns)) != 0) return {};
        return std::string(rest, end);
    }

    // One record: `values` is the text after "VALUES(", the leading columns'
    // and the record's fields' values as SQLite's quote() writes them (NULL,
    // numbers, '...' with quotes doubled, X'...'), then ")". It is read back
    // as one SELECT of those literals on the output's connection.
    int AddRecord(const char* values) {
        ++recordsSeen_;
        std::string select = "SELECT ";
        select += values;
        if (select.empty() || select.back() != ')') return SQLITE_OK;   // not a statement of recovery's form
        select.pop_back();
        sqlite3_finalize(values_);
        values_ = nullptr;
        if (sqlite3_prepare_v2(out_, select.c_str(), int(select.size()), &values_, nullptr) != SQLITE_OK ||
            sqlite3_step(values_) != SQLITE_ROW) {
            ++result_.otherRecords;
            return SQLITE_OK;
        }
        const int columns = sqlite3_column_count(values_);
        const sqlite3_int64 fields = sqlite3_column_int64(values_, 2);
        if (fields < 0 || fields > columns - kLeadingColumns) {
            ++result_.otherRecords;
            return SQLITE_OK;
        }
        for (int t = 0; t < kTableCount; ++t)
            if (Matches(tables_[t].layout, int(fields))) return Write(t, int(fields));
        ++result_.otherRecords;
        return SQLITE_OK;
    }

    bool Matches(const RecordLayout& layout, int fields) const {
        if (fields < layout.requiredFields || fields > int(layout.target.size())) return false;
        for (int f = 0; f < fields; ++f)
            if (!Fits(layout.rule[std::size_t(f)], values_, kLeadingColumns + f)) return false;
        return true;
    }

    // Writes the record in values_ to table `t` unless an equal row is there.
    int Write(int t, int fields) {
        Table& table = tables_[t];
        // Where each output column's value comes from: a column of values_,
        // or -1 for what a record lacks (NULL; isDataOnFS 0).
        std::vector<int> source(Rules(t).columns.size(), -1);
        for (int f = 0; f < fields; ++f) {
            const int target = table.layout.target[std::size_t(f)];
            if (target >= 0) source[std::size_t(target)] = kLeadingColumns + f;
        }
        // entry_ID: the rowid where it survives, else what the record holds.
        if (sqlite3_column_type(values_, 3) == SQLITE_INTEGER) source[0] = 3;

        std::uint64_t hash = 0xcbf29ce484222325ULL;
        for (int column : source) hash = HashValue(hash, column);
        auto range = table.written.equal_range(hash);
        for (auto it = range.first; it != range.second; ++it) {
            sqlite3_stmt* same = table.same;
            sqlite3_reset(same);
            sqlite3_bind_int64(same, 1, it->second);
            Bind(same, 2, t, source);
            const bool equal = sqlite3_step(same) == SQLITE_ROW;
            sqlite3_reset(same);
            if (equal) return SQLITE_OK;
        }
        sqlite3_stmt* insert = table.insert;
        sqlite3_reset(insert);
        Bind(insert, 1, t, source);
        if (sqlite3_step(insert) != SQLITE_DONE) return Fail();
        sqlite3_reset(insert);
        table.written.emplace(hash, sqlite3_last_insert_rowid(out_));
        ++(t == 0 ? result_.blobRecords : t == 1 ? result_.responseRecords : result_.receiverRecords);
        return SQLITE_OK;
    }

    // Binds the output columns' values to the parameters from `first` on.
    void Bind(sqlite3_stmt* statement, int first, int t, const std::vector<int>& source) const {
        for (std::size_t c = 0; c < source.size(); ++c) {
            const int parameter = first + int(c);
            if (source[c] >= 0)
                sqlite3_bind_value(statement, parameter, sqlite3_column_value(values_, source[c]));
            else if (t == kReceiverTable && Rules(t).columns[c].rule == FieldRule::Integer)
                sqlite3_bind_int(statement, parameter, 0);   // isDataOnFS of a file without the column
            else
                sqlite3_bind_null(statement, parameter);
        }
    }

    // `hash` continued by the type and bytes of values_'s `column` (-1: absent).
    std::uint64_t HashValue(std::uint64_t hash, int column) const {
        const unsigned char type = column < 0 ? 0 : static_cast<unsigned char>(sqlite3_column_type(values_, column));
        hash = HashBytes(hash, &type, 1);
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(values_, column);
            return HashBytes(hash, &v, sizeof v);
        }
        if (type == SQLITE_FLOAT) {
            const double v = sqlite3_column_double(values_, column);
            return HashBytes(hash, &v, sizeof v);
        }
        if (type == SQLITE_BLOB || type == SQLITE_TEXT) {
            const void* bytes = type == SQLITE_BLOB ? sqlite3_column_blob(values_, column)
                                                    : static_cast<const void*>(sqlite3_column_text(values_, column));
            return HashBytes(hash, bytes, std::size_t(sqlite3_column_bytes(values_, column)));
        }
        return hash;
    }

    sqlite3* out_;
    FreePageRecovery& result_;
    Table tables_[kTableCount];
    sqlite3_stmt* values_ = nullptr;   // the record being sorted
    std::string insertPrefix_;         // how recovery's statements into its lost-and-found table begin
    std::u16string problem_;
    std::uint64_t recordsSeen_ = 0;
};

int TakeStatement(void* sorter, const char* sql) { return static_cast<RecordSorter*>(sorter)->Take(sql); }

// ---------------------------------------------------------------- the file

std::uint32_t BigEndian32(const unsigned char* b) {
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

// Why the file at `path` holds less than its header says: it ends before
// the last page its header counts. Empty when it does not (or the header
// keeps no valid count, as files of old SQLite versions).
std::u16string ShortFileProblem(const char16_t* path) {
    platform::InputFile file;
    if (!file.Open(path)) return {};
    unsigned char header[100];
    std::size_t have = 0, got = 0;
    while (have < sizeof header && file.Read(header + have, sizeof header - have, got) && got) have += got;
    if (have < sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0) return {};
    std::uint64_t pageSize = std::uint64_t(header[16]) << 8 | header[17];
    if (pageSize == 1) pageSize = 65536;
    const std::uint32_t pages = BigEndian32(header + 28);
    const bool countValid = pages != 0 && std::memcmp(header + 24, header + 92, 4) == 0;
    if (!countValid || pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return {};
    const std::uint64_t size = file.size();
    if (size >= pages * pageSize) return {};
    return u"the file ends after " + platform::DecimalText((long long)(size / pageSize)) + u" of the " +
           platform::DecimalText((long long)pages) + u" pages its header counts; the rest could not be read";
}

// ---------------------------------------------------------------- the run

// What one run of the recovery came to.
struct RecoveryRun {
    bool ended = false;           // it reached its end
    bool stopped = false;         // stop() ended it
    std::uint64_t recordsSeen = 0;   // lost-and-found records, of any shape
    std::u16string failure;       // why it ended before its end, unless stopped
};

// Runs the recovery of `input` into the output tables of `out`.
RecoveryRun Run(sqlite3* input, sqlite3* out, FreePageRecovery& result, const std::function<bool()>& stop) {
    RecoveryRun run;
    RecordSorter sorter(out, result);
    if (!sorter.Prepare(input)) {
        run.failure = sorter.problem();
        return run;
    }
    sqlite3_recover* recovery = sqlite3_recover_init_sql(input, "main", TakeStatement, &sorter);
    int freeList = 1;   // the pages on the free list are read too
    if (!recovery ||
        sqlite3_recover_config(recovery, SQLITE_RECOVER_LOST_AND_FOUND, const_cast<char*>(kLostAndFound)) != SQLITE_OK ||
        sqlite3_recover_config(recovery, SQLITE_RECOVER_FREELIST_CORRUPT, &freeList) != SQLITE_OK) {
        sqlite3_recover_finish(recovery);
        run.failure = u"the recovery could not be set up";
        return run;
    }
    int rc = SQLITE_OK;
    while (rc == SQLITE_OK) {
        if (stop && stop()) {
            run.stopped = true;
            break;
        }
        rc = sqlite3_recover_step(recovery);
    }
    run.ended = rc == SQLITE_DONE;
    if (!run.ended && !run.stopped) {
        run.failure = sorter.problem();
        if (run.failure.empty()) {
            const char* message = sqlite3_recover_errmsg(recovery);
            run.failure = u"the recovery failed: " +
                          platform::Utf8ToWide(message ? message : sqlite3_errstr(sqlite3_recover_errcode(recovery)));
        }
    }
    sqlite3_recover_finish(recovery);
    run.recordsSeen = sorter.recordsSeen();
    return run;
}

}  // namespace

bool RecoverFreePageRecords(const char16_t* path, SqliteConnection& out, FreePageRecovery& result,
                            const std::function<bool()>& stop) {
    result = FreePageRecovery{};
    out.Reset();
    // The file alone: its free pages are the file's, whatever a log holds.
    const DatabaseState alone{DatabaseState::Kind::MainFileAlone};
    SqliteConnection input;
    input.Reset(OpenCacheDatabase(path, false, &alone));
    if (!input.Get()) {
        result.problem = u"the database file cannot be opened";
        return false;
    }
    // A file shorter than its header says is read as far as it goes (SQLite
    // reads it so only with the schema writable; the connection writes nothing).
    sqlite3_exec(input.Get(), "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);

    sqlite3* memory = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    out.Reset(memory);
    if (rc != SQLITE_OK ||
        sqlite3_exec(memory,
                     "PRAGMA temp_store = MEMORY;"
                     "CREATE TABLE cfurl_cache_blob_data(entry_ID INTEGER, response_object BLOB, "
                     "request_object BLOB, proto_props BLOB, user_info BLOB);"
                     "CREATE TABLE cfurl_cache_response(entry_ID INTEGER, version INTEGER, hash_value INTEGER, "
                     "storage_policy INTEGER, request_key TEXT, time_stamp, partition TEXT);"
                     "CREATE TABLE cfurl_cache_receiver_data(entry_ID INTEGER, isDataOnFS INTEGER, "
                     "receiver_data BLOB);",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        result.problem = u"no database could be made in memory";
        out.Reset();
        return false;
    }

    const RecoveryRun run = Run(input.Get(), memory, result, stop);
    if (run.stopped) {
        result.problem = u"the recovery was stopped before its end";
    } else if (!run.ended) {
        if (run.recordsSeen == 0) {
            result = FreePageRecovery{};
            result.problem = run.failure;
            out.Reset();
            return false;
        }
        result.problem = run.failure;
    } else {
        result.problem = ShortFileProblem(path);
    }
    return true;
}
