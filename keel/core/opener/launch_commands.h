#pragma once

// The programs the Linux desktop runs to open an address or a file. Every
// target is one argument of its own: nothing here goes through a shell.

#include <string>
#include <vector>

namespace keel {

using Command = std::vector<std::string>;

// The desktop's default handler for the address or file: `xdg-open TARGET`.
// The caller detaches it.
Command default_handler_command(const std::string& target);

// The desktop application with this desktop-file id (for example
// "org.gnome.gedit" or "firefox-esr", with or without ".desktop"), given the
// target: `gtk-launch -- APPLICATION TARGET`. gtk-launch exits once the
// application has been started, with a non-zero status when there is no
// such application; "--" keeps a name that begins with "-" from being read
// as an option.
Command named_application_command(const std::string& target, const std::string& application);

// The command as one line for messages: its words joined by spaces.
std::string describe_command(const Command& command);

}  // namespace keel
