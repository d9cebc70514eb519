#pragma once
// The class library, for the suite's class-library code. So far the window-free half:
// run-time classes, exceptions, strings, geometry, files, collections and drawing wrappers.

#include "platform/mfc/array.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/exception.h"
#include "platform/mfc/file.h"
#include "platform/mfc/file_exception.h"
#include "platform/mfc/gdi_objects.h"
#include "platform/mfc/geometry.h"
#include "platform/mfc/hooks.h"
#include "platform/mfc/list.h"
#include "platform/mfc/map.h"
#include "platform/mfc/object.h"
#include "platform/mfc/position.h"
#include "platform/mfc/stdio_file.h"
