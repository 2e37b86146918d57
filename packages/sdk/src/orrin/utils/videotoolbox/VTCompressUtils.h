// A warm-up: creates and destroys one low-latency hardware H.264
// compression session of 1920 x 1080, so that the first real session opens
// quickly. Does nothing before system version 12.1. Logs its failures.
#pragma once

extern "C" void VTCompressCreateAndDestory();
