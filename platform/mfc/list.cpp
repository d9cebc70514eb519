/*
 * Supplies the run-time class data for the two typed lists.
 */
#include "platform/mfc/list.h"

IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_DYNAMIC(CStringList, CObject)
