// The public interface and what the library's own code shares beside it:
// the legacy interface's state and the io worker tasks of the media calls.
#pragma once

#include <map>
#include <string>

#include "base/app/src/router.h"
#include "base/deps/log/nub_log.h"
#include "base/deps/rtmp/rtmp_client.h"
#include "base/deps/utils/nub_container.h"
#include "qlink_base/api.h"
#include "qlink_base/nub_thread.h"

namespace ms {

struct OldSdkConfig {
  nub::SpinLock initLock;
  bool inited = false;  // never cleared: the first Init of the process wins
  nub::SpinLock schemeLock;
  bool useHttp = false;
  nub::Mutex mutex;  // guards the fields below and the two callbacks
  int lastCode = 0;
  std::string lastMessage;
  std::map<std::string, DataCallback> dataCallbacks;
};

extern OldSdkConfig s_oldConfig;
extern ConnectCallback s_connCB;
extern DisconnectCallback s_disConnCB;

// The tasks the media calls run on the io workers.
void io_thread_callbck_rtmp_create(const RtmpCallback& callback, int& result);
void io_thread_callbck_rtmp_release(const int& clientId, int& result);
void io_thread_callbck_rtmp_play(const nub::Args& args, int& result);
void io_thread_callbck_rtmp_publish(const nub::Args& args, int& result);
void io_thread_callbck_rtmp_pause(const nub::Args& args, int& result);
void io_thread_callbck_rtmp_seek(const nub::Args& args, int& result);
void io_thread_callbck_rtmp_send(const nub::Args& args);
void io_thread_callbck_rtp_create_transport(const nub::Args& args, int& result);
void io_thread_callbck_rtp_add_stream(const nub::Args& args, int& result);
void io_thread_callbck_rtp_del_stream(const nub::Args& args, int& result);
void io_thread_callbck_rtp_pause_stream(const nub::Args& args, int& result);
void io_thread_callbck_rtp_resume_stream(const nub::Args& args, int& result);
void io_thread_callbck_rtp_request_keyframe(const nub::Args& args, int& result);
void io_thread_callbck_rtp_send_stream(const nub::Args& args);
void io_thread_callbck_rtp_delete_transport(const int& channel, int& result);
void io_thread_callbck_rtp_get_transport(const int& channel, RtpSocketEnd& end);
void io_thread_callbck_rtp_gen_ssrc(const int& channel, unsigned int& ssrc);

}  // namespace ms
