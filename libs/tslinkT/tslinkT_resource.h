#pragma once
// Resource ids of the total-station link library.

#define IDR_MODEL_TABLE 900
