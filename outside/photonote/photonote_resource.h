#pragma once
// Resource ids of the image memo drawing library.

#define IDD_PHOTONOTE_CHOOSER 300
// The chooser's cells are buttons IDC_PHOTONOTE_CELL0 + n, made when it opens.
#define IDC_PHOTONOTE_CELL0 3100
