#pragma once
// Everything the platform stand-in layer offers.

#include "pelk/platform/bstr.h"
#include "pelk/platform/eventlog.h"
#include "pelk/platform/export.h"
#include "pelk/platform/files.h"
#include "pelk/platform/library.h"
#include "pelk/platform/log.h"
#include "pelk/platform/msgbox.h"
#include "pelk/platform/net.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/process.h"
#include "pelk/platform/registry.h"
#include "pelk/platform/safearray.h"
#include "pelk/platform/timer.h"
#include "pelk/platform/window.h"
