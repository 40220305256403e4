#include "core/history/sqlite.hpp"

#include <sqlite3.h>

#include <type_traits>

#include "core/text/path_text.hpp"

namespace stillwander::sqlite {

namespace {

// Long enough for another program (the sqlite3 command line, a backup) that reads the file
// while we write; short enough that a file locked for good fails the call instead of hanging it.
constexpr int kBusyTimeoutMs = 5000;

Error error_of(sqlite3* connection, int code) {
  const int primary = code & 0xff;
  // The connection's message names the detail ("near "x": syntax error"); without one, the
  // code's own text.
  std::string message = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
  return Error{std::move(message), primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB};
}

}  // namespace

void Statement::Finalize::operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }

void Connection::Close::operator()(sqlite3* connection) const noexcept { sqlite3_close_v2(connection); }

Error Statement::failure(int code) const { return error_of(connection_, code); }

Result<void> Statement::bind(std::initializer_list<Value> values) {
  int index = 0;
  for (const Value& value : values) {
    ++index;
    const int code = std::visit(
        [this, index](const auto& bound) {
          using T = std::decay_t<decltype(bound)>;
          if constexpr (std::is_same_v<T, std::nullptr_t>) {
            return sqlite3_bind_null(statement_.get(), index);
          } else if constexpr (std::is_same_v<T, std::int64_t>) {
            return sqlite3_bind_int64(statement_.get(), index, bound);
          } else {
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
  const auto* text = sqlite3_column_text(statement_.get(), column);
  if (!text) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column)));
}

Result<Connection> Connection::open(const std::filesystem::path& path) {
  sqlite3* opened = nullptr;
  const int code =
      sqlite3_open_v2(path_to_utf8(path).c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Connection connection(opened);  // a failed open still hands out a connection to close
  if (code != SQLITE_OK) return std::unexpected(error_of(opened, code));
  sqlite3_busy_timeout(opened, kBusyTimeoutMs);
  return connection;
}

Error Connection::failure(int code) const { return error_of(connection_.get(), code); }

Result<void> Connection::execute(std::string_view sql) {
  const std::string text(sql);
  const int code = sqlite3_exec(connection_.get(), text.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return std::unexpected(failure(code));
  return {};
}

Result<Statement> Connection::prepare(std::string_view sql) {
  sqlite3_stmt* prepared = nullptr;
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
  if (!*row) return std::nullopt;
  return statement->text(0);
}

void Connection::close_without_checkpoint() {
  if (connection_) sqlite3_db_config(connection_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  connection_.reset();
}

Result<Transaction> Transaction::begin(Connection& connection) {
  // IMMEDIATE takes the write lock at once, so a step never fails halfway for want of it.
  if (auto begun = connection.execute("BEGIN IMMEDIATE"); !begun) return std::unexpected(begun.error());
  return Transaction(connection);
}

Transaction::~Transaction() {
  if (connection_) (void)connection_->execute("ROLLBACK");
}

Result<void> Transaction::commit() {
  auto committed = connection_->execute("COMMIT");
  if (committed) connection_ = nullptr;
  return committed;
}

}  // namespace stillwander::sqlite
