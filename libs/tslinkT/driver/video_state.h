#pragma once
// The live video state the camera code keeps and the link layer reports (0: no video runs).

void SetVideoState(int state);
int CurrentVideoState();
