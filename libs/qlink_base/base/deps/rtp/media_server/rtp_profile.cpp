#include "rtp_payload.h"

namespace {

const rtp_profile_t kRtpProfiles[] = {
    {0, RTP_TYPE_AUDIO, 1, 8000, "PCMU"},    {3, RTP_TYPE_AUDIO, 1, 8000, "GSM"},
    {4, RTP_TYPE_AUDIO, 1, 8000, "G723"},    {5, RTP_TYPE_AUDIO, 1, 8000, "DVI4"},
    {6, RTP_TYPE_AUDIO, 1, 16000, "DVI4"},   {7, RTP_TYPE_AUDIO, 1, 8000, "LPC"},
    {8, RTP_TYPE_AUDIO, 1, 8000, "PCMA"},    {9, RTP_TYPE_AUDIO, 1, 8000, "G722"},
    {10, RTP_TYPE_AUDIO, 2, 44100, "L16"},   {11, RTP_TYPE_AUDIO, 1, 44100, "L16"},
    {12, RTP_TYPE_AUDIO, 1, 8000, "QCELP"},  {13, RTP_TYPE_AUDIO, 1, 8000, "CN"},
    {14, RTP_TYPE_AUDIO, 2, 90000, "MPA"},   {15, RTP_TYPE_AUDIO, 1, 8000, "G728"},
    {16, RTP_TYPE_AUDIO, 1, 11025, "DVI4"},  {17, RTP_TYPE_AUDIO, 1, 22050, "DVI4"},
    {18, RTP_TYPE_AUDIO, 1, 8000, "G729"},   {25, RTP_TYPE_VIDEO, 0, 90000, "CELB"},
    {26, RTP_TYPE_VIDEO, 0, 90000, "JPEG"},  {28, RTP_TYPE_VIDEO, 0, 90000, "nv"},
    {31, RTP_TYPE_VIDEO, 0, 90000, "H261"},  {32, RTP_TYPE_VIDEO, 0, 90000, "MPV"},
    {33, RTP_TYPE_SYSTEM, 0, 90000, "MP2T"}, {34, RTP_TYPE_VIDEO, 0, 90000, "H263"},
};

}  // namespace

extern "C" const rtp_profile_t* rtp_profile_find(int payload) {
  for (const rtp_profile_t& profile : kRtpProfiles)
    if (profile.payload == payload) return &profile;
  return nullptr;
}
