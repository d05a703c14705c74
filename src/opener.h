#pragma once

// The URL and file opener MarlTide registers, link handling on.

#include <memory>

#include <keel/command_group.h>

namespace marltide {

std::unique_ptr<keel::CommandGroup> make_opener();

}  // namespace marltide
