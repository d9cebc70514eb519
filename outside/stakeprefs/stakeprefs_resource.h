#pragma once
// Resource ids of the stakeout conditions library.

#define IDD_STAKE_CONDITIONS 7401
// Six value fields from 7410 and their spin controls from 7420, in condition order.
#define IDC_STAKE_VALUE0 7410
#define IDC_STAKE_SPIN0 7420
