/*
 * Wraps SQLite's C calls so that result codes become Error values and handles are freed by
 * unique_ptr deleters. Connection::open gives the connection, prepare makes a Statement from it,
 * bind fills the parameters, and step or run drives it; columns are read while step last answered
 * true. Failures pass through error_of, which also decides whether the file counts as damaged. A
 * Transaction holds the address of its Connection object, which must neither move nor go away
 * before the transaction ends.
 */
#include "core/history/sqlite.hpp"

#include <sqlite3.h>

#include <chrono>
#include <thread>
#include <type_traits>

#include "core/text/path_text.hpp"

namespace stillwander::sqlite {

namespace {

constexpr int kBusyStepMs = 10;

Error error_of(sqlite3* connection, int code) {
  // The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267 &
  // 0xff is 11, SQLITE_CORRUPT. The link is matched by its whole code, as its primary,
  // SQLITE_CANTOPEN, also covers causes that can pass, such as a missing folder.
  const int primary = code & 0xff;
  // The connection's message names the detail ("near "x": syntax error"); without one, the
  // code's own text.
  std::string message = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
  return Error{std::move(message),
               primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || code == SQLITE_CANTOPEN_SYMLINK};
}

// SQLite's own busy timeout cannot be cut short; this one looks at the flag between short naps,
// so that a program ending does not wait out the whole timeout.
int wait_while_busy(void* stop_waiting, int naps_so_far) noexcept {
  if (static_cast<const std::atomic<bool>*>(stop_waiting)->load()) return 0;
  // 5000 / 10 allows 500 naps: counts 0 to 499 sleep, and at 500 the 0 returned makes SQLite give
  // up with SQLITE_BUSY. Naps may overrun, so the wait can last somewhat longer than 5 seconds.
  if (naps_so_far >= Connection::kBusyTimeoutMs / kBusyStepMs) return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(kBusyStepMs));
  return 1;
}

}  // namespace

void Statement::Finalize::operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }

// With statements still unfinalized, sqlite3_close would refuse and leave the connection open; the
// v2 form puts the closing off until the last one is finalized.
void Connection::Close::operator()(sqlite3* connection) const noexcept { sqlite3_close_v2(connection); }

Error Statement::failure(int code) const { return error_of(connection_, code); }

Result<void> Statement::bind(std::initializer_list<Value> values) {
  int index = 0;
  for (const Value& value : values) {
    // SQLite counts parameters from 1, so the index grows before its use. Binding must come before
    // the first step: without a reset in between, SQLite answers SQLITE_MISUSE.
    ++index;
    const int code = std::visit(
        [this, index](const auto& bound) {
          using T = std::decay_t<decltype(bound)>;
          if constexpr (std::is_same_v<T, std::nullptr_t>) {
            return sqlite3_bind_null(statement_.get(), index);
          } else if constexpr (std::is_same_v<T, std::int64_t>) {
            return sqlite3_bind_int64(statement_.get(), index, bound);
          } else {
            // SQLITE_TRANSIENT has SQLite copy the text, as the viewed string may be gone by the
            // time of step().
            return sqlite3_bind_text64(statement_.get(), index, bound.data(), bound.size(), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
          }
        },
        value);
    if (code != SQLITE_OK) return std::unexpected(failure(code));
  }
  return {};
}

Result<bool> Statement::step() {
  const int code = sqlite3_step(statement_.get());
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  return std::unexpected(failure(code));
}

Result<void> Statement::run() {
  for (;;) {
    const auto row = step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return {};
  }
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(statement_.get(), column); }

double Statement::real(int column) const { return sqlite3_column_double(statement_.get(), column); }

std::optional<std::string> Statement::text(int column) const {
  // The text is fetched before its length, because this call may convert the value and
  // sqlite3_column_bytes then counts the converted bytes. The copy is needed since the pointer
  // lasts only until the next step.
  const auto* text = sqlite3_column_text(statement_.get(), column);
  if (!text) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column)));
}

Result<Connection> Connection::open(const std::filesystem::path& path, const std::atomic<bool>& stop_waiting) {
  sqlite3* opened = nullptr;
  const int code = sqlite3_open_v2(path_to_utf8(path).c_str(), &opened,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  Connection connection(opened);  // a failed open still hands out a connection to close
  // The extended code tells a link from the other reasons a file cannot be opened.
  if (code != SQLITE_OK) return std::unexpected(error_of(opened, opened ? sqlite3_extended_errcode(opened) : code));
  // SQLite keeps the flag's address, not its value, so a later change is seen in mid-wait. The
  // const is cast away only to fit the C signature; wait_while_busy just reads it.
  sqlite3_busy_handler(opened, wait_while_busy, const_cast<std::atomic<bool>*>(&stop_waiting));
  return connection;
}

Error Connection::failure(int code) const { return error_of(connection_.get(), code); }

Result<void> Connection::execute(std::string_view sql) {
  // sqlite3_exec reads up to a terminating zero, which a string_view does not promise.
  const std::string text(sql);
  const int code = sqlite3_exec(connection_.get(), text.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return std::unexpected(failure(code));
  return {};
}

Result<Statement> Connection::prepare(std::string_view sql) {
  sqlite3_stmt* prepared = nullptr;
  // Only the first statement in `sql` is compiled; the null tail pointer drops word of the rest.
  const int code = sqlite3_prepare_v2(connection_.get(), sql.data(), static_cast<int>(sql.size()), &prepared, nullptr);
  Statement statement(connection_.get(), prepared);
  if (code != SQLITE_OK) return std::unexpected(failure(code));
  return statement;
}

Result<std::optional<std::string>> Connection::query_text(std::string_view sql) {
  auto statement = prepare(sql);
  if (!statement) return std::unexpected(statement.error());
  const auto row = statement->step();
  if (!row) return std::unexpected(row.error());
  // No row and a NULL in the first column both come back as nullopt.
  if (!*row) return std::nullopt;
  return statement->text(0);
}

void Connection::close_without_checkpoint() {
  // Must precede the reset: closing the last connection to the file is what would fold in the log
  // and delete it.
  if (connection_) sqlite3_db_config(connection_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  connection_.reset();
}

Result<Transaction> Transaction::begin(Connection& connection) {
  // IMMEDIATE takes the write lock at once, so a step never fails halfway for want of it.
  if (auto begun = connection.execute("BEGIN IMMEDIATE"); !begun) return std::unexpected(begun.error());
  return Transaction(connection);
}

Transaction::~Transaction() {
  // Null after a commit or a move, so only a transaction still owned here is rolled back. SQLite
  // may already have rolled back after an error; this then fails with nothing left to undo.
  if (connection_) (void)connection_->execute("ROLLBACK");
}

Result<void> Transaction::commit() {
  auto committed = connection_->execute("COMMIT");
  // A failed COMMIT, such as one that met a lock, can leave the transaction open, so the pointer
  // stays for another try or the destructor's rollback. After a success, commit must not be called
  // again.
  if (committed) connection_ = nullptr;
  return committed;
}

}  // namespace stillwander::sqlite
