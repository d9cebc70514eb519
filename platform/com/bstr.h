#pragma once
// BSTR strings: UTF-16 text with its length in bytes in the four bytes before the first
// character and a terminating null after the last, as on the device. A BSTR may hold nulls.

#include "platform/core/types.h"

// A copy of the null-terminated text; null for a null argument or when memory runs out.
BSTR SysAllocString(const OLECHAR* psz);
// len characters from strIn, or len zeroed characters when strIn is null.
BSTR SysAllocStringLen(const OLECHAR* strIn, UINT len);
void SysFreeString(BSTR bstrString);
// Characters, not counting the terminator; 0 for a null BSTR.
UINT SysStringLen(BSTR pbstr);
