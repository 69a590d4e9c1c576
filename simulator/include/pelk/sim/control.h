#pragma once
// Control commands by name: "set" switches, "inject" actions and "state dump" areas. The
// simulator's own ("set delay", "inject drop", "state dump sessions", ...) and those a message
// family adds live in one table, so the control port, Simulator::Command and scenario files reach
// them all the same way.
//
// A family adds its commands from its Register function, next to its request handlers:
//
//     simulator.AddControl(ControlVerb::Set, "fill", "partial|full|none",
//                          [orders](ControlArgs args) -> std::optional<std::string> {
//                              if (args.size() != 1) {
//                                  return std::nullopt;  // "error: usage: set fill partial|..."
//                              }
//                              ...
//                              return "ok";
//                          });
//
// "set fill full" then runs the handler with {"full"}. A command with an empty usage takes no
// arguments: the simulator refuses any before the handler sees them. A name may have several words
// ("gap board"); the longest registered name that starts the command wins, the rest are the
// arguments. The handler answers:
//   "ok" or "ok <data>"             done;
//   data lines, then "ok"           a dump;
//   ControlError(reason)            refused ("error: <reason>");
//   std::nullopt                    the arguments do not fit: the simulator answers
//                                   "error: usage: <verb> <name> <usage>".
// An unknown name answers "error: unknown switch|injection|area <name>; known: ...".
//
// Handlers run on the thread of the control connection or scenario that sent the command, so
// they lock what they share with the family's request handlers. A later registration of the same
// verb and name replaces the earlier one. Work a command starts in the background (a thread) is
// ended by an action given to Simulator::AtStop.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pelk::sim {

enum class ControlVerb { Set, Inject, Dump };

// The words after the command's name: "set compress on" gives {"on"}.
using ControlArgs = std::span<const std::string>;
using ControlHandler = std::function<std::optional<std::string>(ControlArgs args)>;

// "error: <why>".
std::string ControlError(std::string_view why);
// A whole word as a decimal integer; nullopt when it is not one.
std::optional<long> ParseControlInt(std::string_view word);
// "on" or "off".
std::optional<bool> ParseOnOff(std::string_view word);

}  // namespace pelk::sim
