#pragma once

#include <keel/fatal.h>
