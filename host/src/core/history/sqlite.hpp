// A thin, owning layer over SQLite's C interface: a connection, prepared statements with bound
// values, and failures as values carrying SQLite's own message.
#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace stillwander::sqlite {

struct Error {
  std::string message;  // SQLite's own, e.g. "database or disk is full"
  // The file is not a database, its content contradicts itself, or it is not a file to write
  // (a symbolic link): no retry will help.
  bool damaged = false;
};

template <typename T>
using Result = std::expected<T, Error>;

// A value bound to one `?` of a statement, in order: null, an integer or a text.
using Value = std::variant<std::nullptr_t, std::int64_t, std::string_view>;

class Statement {
 public:
  Statement(Statement&&) noexcept = default;
  Statement& operator=(Statement&&) noexcept = default;

  // Binds `values` to the parameters ?1, ?2, ... in order.
  Result<void> bind(std::initializer_list<Value> values);
  // Runs the statement to its next row: true when there is one to read, false once it is done.
  Result<bool> step();
  // Runs a statement that answers no rows (or whose rows do not matter) to its end.
  Result<void> run();
  // Runs the statement to its end, reading each row with `read(statement)`.
  template <typename Read>
  auto rows(Read read) -> Result<std::vector<std::invoke_result_t<Read&, const Statement&>>>;

  // The current row's columns, counted from 0.
  std::int64_t integer(int column) const;
  double real(int column) const;
  std::optional<std::string> text(int column) const;  // nullopt for NULL

 private:
  friend class Connection;
  Statement(sqlite3* connection, sqlite3_stmt* statement) : connection_(connection), statement_(statement) {}
  Error failure(int code) const;

  struct Finalize {
    void operator()(sqlite3_stmt* statement) const noexcept;
  };
  sqlite3* connection_;
  std::unique_ptr<sqlite3_stmt, Finalize> statement_;
};

class Connection {
 public:
  // Opens the file for reading and writing, creating it when missing. A symbolic link at `path`
  // fails the open as `damaged`, and neither it nor what it points to is touched. A lock that
  // another program holds is waited for a while (kBusyTimeoutMs), and no longer once
  // `stop_waiting` is set; `stop_waiting` must outlive the connection.
  static Result<Connection> open(const std::filesystem::path& path, const std::atomic<bool>& stop_waiting);

  // Long enough for another program (the sqlite3 command line, a backup) that reads the file
  // while we write; short enough that a file locked for good fails the call instead of hanging it.
  static constexpr int kBusyTimeoutMs = 5000;

  // Fixed SQL of the program's own (schema steps, pragmas), possibly several statements; never
  // text made from input: that is bound to a prepared statement.
  Result<void> execute(std::string_view sql);
  Result<Statement> prepare(std::string_view sql);
  // The first column of the first row of fixed SQL (a pragma's answer).
  Result<std::optional<std::string>> query_text(std::string_view sql);

  // A damaged file is closed without folding its write-ahead log into it, so that both are kept
  // as they were found.
  void close_without_checkpoint();

 private:
  struct Close {
    void operator()(sqlite3* connection) const noexcept;
  };
  explicit Connection(sqlite3* connection) : connection_(connection) {}
  Error failure(int code) const;

  std::unique_ptr<sqlite3, Close> connection_;
};

// One transaction: rolled back when it goes away uncommitted.
class Transaction {
 public:
  static Result<Transaction> begin(Connection& connection);
  Transaction(Transaction&& other) noexcept : connection_(std::exchange(other.connection_, nullptr)) {}
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();
  Result<void> commit();

 private:
  explicit Transaction(Connection& connection) : connection_(&connection) {}
  Connection* connection_;
};

template <typename Read>
auto Statement::rows(Read read) -> Result<std::vector<std::invoke_result_t<Read&, const Statement&>>> {
  std::vector<std::invoke_result_t<Read&, const Statement&>> rows;
  for (;;) {
    const auto row = step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return rows;
    rows.push_back(read(*this));
  }
}

}  // namespace stillwander::sqlite
