#include "kcp_test_util.h"

namespace kcp_test {

namespace {
uint32_t Get32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[at + i]);
  return v;
}
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
int Output(const char* buf, int len, ikcpcb*, void* user) {
  static_cast<Endpoint*>(user)->out.emplace_back(buf, static_cast<size_t>(len));
  return 0;
}
}  // namespace

std::vector<Segment> Parse(const std::string& d) {
  std::vector<Segment> segs;
  size_t at = 0;
  while (d.size() - at >= 24) {
    Segment s;
    s.conv = Get32(d, at);
    s.cmd = static_cast<uint8_t>(d[at + 4]);
    s.frg = static_cast<uint8_t>(d[at + 5]);
    s.wnd = static_cast<uint8_t>(d[at + 6]) | (static_cast<uint8_t>(d[at + 7]) << 8);
    s.ts = Get32(d, at + 8);
    s.sn = Get32(d, at + 12);
    s.una = Get32(d, at + 16);
    s.len = Get32(d, at + 20);
    at += 24;
    if (s.len > d.size() - at) break;
    s.data = d.substr(at, s.len);
    at += s.len;
    segs.push_back(s);
  }
  return segs;
}

std::string Encode(const Segment& s) {
  std::string d;
  Put32(d, s.conv);
  d.push_back(static_cast<char>(s.cmd));
  d.push_back(static_cast<char>(s.frg));
  d.push_back(static_cast<char>(s.wnd & 0xff));
  d.push_back(static_cast<char>(s.wnd >> 8));
  Put32(d, s.ts);
  Put32(d, s.sn);
  Put32(d, s.una);
  Put32(d, s.len);
  d += s.data;
  return d;
}

Endpoint::Endpoint(uint32_t conv) : kcp(ikcp_create(conv, this)) { ikcp_setoutput(kcp, &Output); }

Endpoint::~Endpoint() { ikcp_release(kcp); }

void Endpoint::UseEndpointSettings() {
  ikcp_setmtu(kcp, 1400);
  ikcp_nodelay(kcp, 1, 10, 2, 1);
  kcp->stream = 1;
}

int Endpoint::Input(const std::string& d) { return ikcp_input(kcp, d.data(), static_cast<long>(d.size())); }

std::vector<std::string> Endpoint::DrainMessages() {
  std::vector<std::string> messages;
  for (;;) {
    const int size = ikcp_peeksize(kcp);
    if (size < 0) break;
    std::string m(static_cast<size_t>(size), '\0');
    const int n = ikcp_recv(kcp, &m[0], size);
    if (n < 0) break;
    m.resize(static_cast<size_t>(n));
    messages.push_back(m);
  }
  return messages;
}

}  // namespace kcp_test
