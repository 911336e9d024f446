#pragma once
// Text from outside the program (a script line, a server's reply, a file name) made fit for a
// terminal and a log file: an escape sequence cannot recolour or rewrite the terminal, and a
// newline cannot forge a log line of its own.
#include <string>
#include <string_view>

namespace engine {

/// `text` with every control byte (newline, ESC, DEL...) and every byte that is not part of valid
/// UTF-8 written as \xNN; printable ASCII and valid UTF-8 sequences stay as they are.
[[nodiscard]] std::string Printable(std::string_view text);

}  // namespace engine
