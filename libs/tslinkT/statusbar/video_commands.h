#pragma once
// The live video's instrument commands, run on the link thread: 31 starts the stream of live
// frames at the current zoom, 32 stops it, 33 starts it again at a new zoom, 34 to 36 send the
// brightness, contrast and white balance of the picture adjustment, 38 asks for a still (its
// progress goes to the observer of the camera transfer), 39 stops the still's transfer, 40 has
// nothing left to do on the link thread. The camera interface is opened on first use.

#include <cstdint>

// Whether the command is one of these.
bool IsVideoCommand(int command);
int32_t RunVideoCommand(int command);
