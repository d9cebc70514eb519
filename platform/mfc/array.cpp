/*
 * Supplies the out-of-line run-time class definitions that the typed arrays declare.
 */
#include "platform/mfc/array.h"

IMPLEMENT_DYNAMIC(CByteArray, CObject)
IMPLEMENT_DYNAMIC(CDWordArray, CObject)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
