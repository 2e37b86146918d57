// PEM files, DER reading, X.509 certificates and the context's loaders.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>

#include "base/deps/net/net_dalvey.h"

namespace {

// 1.2.840.113549.1.1 (PKCS#1); the 9-byte identifiers add one arc.
const uint8_t kPkcs1Arc[8] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01};
const uint8_t kRsaEncryption = 1;

const char* const kBegin[] = {"-----BEGIN CERTIFICATE-----", "-----BEGIN PRIVATE KEY-----",
                              "-----BEGIN RSA PRIVATE KEY-----"};
const char* const kEnd[] = {"-----END CERTIFICATE-----", "-----END PRIVATE KEY-----",
                            "-----END RSA PRIVATE KEY-----"};
const uint8_t kKinds[] = {PEM_KIND_CERT, PEM_KIND_PKCS8_KEY, PEM_KIND_RSA_KEY};

// A line must fit a 128-byte buffer with its line end and terminator.
const size_t kMaxLine = 126;

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

struct Object {
  uint8_t* data = nullptr;
  uint32_t len = 0;
  uint32_t cap = 0;
  uint8_t kind = 0;
};

bool Append(Object* obj, const uint8_t* bytes, uint32_t n) {
  if (obj->len + n > obj->cap) {
    const uint32_t cap = obj->cap + 1024;
    uint8_t* grown = static_cast<uint8_t*>(realloc(obj->data, cap));
    if (!grown) return false;
    obj->data = grown;
    obj->cap = cap;
  }
  memcpy(obj->data + obj->len, bytes, n);
  obj->len += n;
  return true;
}

// Decodes one Base64 line in groups of 4 into obj.
bool DecodeLine(const char* line, size_t n, Object* obj) {
  if (n % 4 != 0) return false;
  for (size_t i = 0; i < n; i += 4) {
    const char* g = line + i;
    if (g[0] == '=') continue;
    int count = 3;
    if (g[2] == '=')
      count = 1;
    else if (g[3] == '=')
      count = 2;
    int v[4] = {0, 0, 0, 0};
    for (int k = 0; k < count + 1; ++k) {
      v[k] = Base64Value(g[k]);
      if (v[k] < 0) return false;
    }
    const uint8_t out[3] = {static_cast<uint8_t>((v[0] << 2) | (v[1] >> 4)),
                            static_cast<uint8_t>(((v[1] & 15) << 4) | (v[2] >> 2)),
                            static_cast<uint8_t>(((v[2] & 3) << 6) | v[3])};
    if (!Append(obj, out, static_cast<uint32_t>(count))) return false;
  }
  return true;
}

bool PemKeep(pem_st* pem, Object* obj) {
  if (pem->count == pem->capacity) {
    const uint16_t cap = static_cast<uint16_t>(pem->capacity + 4);
    if (cap < pem->capacity) return false;
    pem_obj* grown = static_cast<pem_obj*>(realloc(pem->objs, cap * sizeof(pem_obj)));
    if (!grown) return false;
    pem->objs = grown;
    pem->capacity = cap;
  }
  pem->objs[pem->count].data = obj->data;
  pem->objs[pem->count].len = obj->len;
  pem->objs[pem->count].kind = obj->kind;
  pem->count++;
  pem->total += obj->len;
  obj->data = nullptr;
  return true;
}

// ---- DER -----------------------------------------------------------------------

// A view of one element's content.
struct Der {
  const uint8_t* p = nullptr;
  uint32_t len = 0;
};

// Reads the element at *pos; on success *pos is past it and out holds its
// content. The header start is returned through hdr when asked.
bool NextElement(const uint8_t* buf, uint32_t len, uint32_t* pos, uint16_t* tag, Der* out,
                 uint32_t* start = nullptr) {
  const uint32_t at = *pos;
  uint32_t elen = 0;
  if (ber_decode_tag(buf, len, pos, tag, &elen) != 0) return false;
  if (start) *start = at;
  out->p = buf + *pos;
  out->len = elen;
  *pos += elen;
  return true;
}

bool IsPkcs1Oid(const Der& oid) { return oid.len == 9 && memcmp(oid.p, kPkcs1Arc, 8) == 0; }

uint8_t* CopyBytes(const uint8_t* p, uint32_t n) {
  uint8_t* out = static_cast<uint8_t*>(malloc(n ? n : 1));
  if (out && n) memcpy(out, p, n);
  return out;
}

// Reads an AlgorithmIdentifier's 1.2.840.113549.1.1.x arc into *x.
bool ReadPkcs1Algorithm(const Der& alg_seq, uint8_t* x) {
  uint32_t pos = 0;
  uint16_t tag = 0;
  Der oid;
  if (!NextElement(alg_seq.p, alg_seq.len, &pos, &tag, &oid) || tag != 0x06 || !IsPkcs1Oid(oid)) return false;
  *x = oid.p[8];
  return true;
}

int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool Digits(const uint8_t* p, int n, int* out) {
  int v = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return false;
    v = v * 10 + (p[i] - '0');
  }
  *out = v;
  return true;
}

// UTCTime (YYMMDDHHMMSSZ, years 1950 to 2049) or GeneralizedTime
// (YYYYMMDDHHMMSSZ), as DER requires them.
bool ReadTime(uint16_t tag, const Der& t, int64_t* out) {
  int year = 0;
  const uint8_t* rest = nullptr;
  if (tag == 0x17 && t.len == 13) {
    if (!Digits(t.p, 2, &year)) return false;
    year += year < 50 ? 2000 : 1900;
    rest = t.p + 2;
  } else if (tag == 0x18 && t.len == 15) {
    if (!Digits(t.p, 4, &year)) return false;
    rest = t.p + 4;
  } else {
    return false;
  }
  int mon, day, hour, min, sec;
  if (!Digits(rest, 2, &mon) || !Digits(rest + 2, 2, &day) || !Digits(rest + 4, 2, &hour) ||
      !Digits(rest + 6, 2, &min) || !Digits(rest + 8, 2, &sec) || rest[10] != 'Z')
    return false;
  if (mon < 1 || mon > 12 || day < 1 || day > 31 || hour > 23 || min > 59 || sec > 60) return false;
  *out = DaysFromCivil(year, static_cast<unsigned>(mon), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
         min * 60 + sec;
  return true;
}

bool ReadValidity(const Der& v, X509* cert) {
  uint32_t pos = 0;
  uint16_t tag = 0;
  Der t;
  if (!NextElement(v.p, v.len, &pos, &tag, &t) || !ReadTime(tag, t, &cert->not_before)) return false;
  if (!NextElement(v.p, v.len, &pos, &tag, &t) || !ReadTime(tag, t, &cert->not_after)) return false;
  return true;
}

}  // namespace

extern "C" {

int ber_decode_tag(const uint8_t* buf, uint32_t len, uint32_t* pos, uint16_t* tag, uint32_t* elen) {
  uint32_t i = *pos;
  if (i >= len) return -1;
  uint16_t t = buf[i++];
  if ((t & 0x1F) == 0x1F) {
    if (i >= len || buf[i] >= 0x80) return -1;
    t = static_cast<uint16_t>((t << 8) | buf[i++]);
  }
  if (i >= len) return -1;
  uint32_t l = buf[i++];
  if (l & 0x80) {
    const uint32_t n = l & 0x7F;
    if (n > 4) return -1;
    if (len - i < n) return -1;
    l = 0;  // 0x80, the indefinite form, reads as length 0
    for (uint32_t k = 0; k < n; ++k) l = (l << 8) | buf[i++];
  }
  if (l > len - i) return -1;
  *tag = t;
  *elen = l;
  *pos = i;
  return 0;
}

int decode_int(const uint8_t* buf, uint32_t len, uint32_t* pos, const uint8_t** data, uint32_t* dlen) {
  uint32_t i = *pos;
  if (i >= len || (buf[i] & 0x20)) return -1;
  uint16_t tag = 0;
  uint32_t l = 0;
  if (ber_decode_tag(buf, len, &i, &tag, &l) != 0) return -1;
  const uint8_t* p = buf + i;
  *pos = i + l;
  if (l > 0 && p[0] == 0) {
    ++p;
    --l;
  }
  *data = p;
  *dlen = l;
  return 0;
}

pem_st* pem_load_types(const char* file, int kinds) {
  if (!file) return nullptr;
  FILE* f = fopen(file, "r");
  if (!f) return nullptr;
  pem_st* pem = static_cast<pem_st*>(calloc(1, sizeof(pem_st)));
  if (!pem) {
    fclose(f);
    return nullptr;
  }
  char* line = nullptr;
  size_t line_cap = 0;
  Object obj;
  int open = -1;  // index into kBegin of the object being read
  bool ok = true;
  ssize_t got;
  while (ok && (got = getline(&line, &line_cap, f)) >= 0) {
    size_t n = static_cast<size_t>(got);
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r' || line[n - 1] == ' ' || line[n - 1] == '\t'))
      --n;
    line[n] = 0;
    if (open < 0) {
      for (int k = 0; k < 3; ++k) {
        if (strcmp(line, kBegin[k]) == 0) {
          open = k;
          obj = Object();
          obj.kind = kKinds[k];
        }
      }
      continue;
    }
    if (strcmp(line, kEnd[open]) == 0) {
      if (kinds & obj.kind) {
        ok = PemKeep(pem, &obj);
      }
      free(obj.data);
      obj = Object();
      open = -1;
      continue;
    }
    // A line that would not have fit the line buffer fails the load.
    size_t raw = static_cast<size_t>(got);
    if (raw > 0 && line[raw - 1] == '\n') --raw;
    if (raw > kMaxLine || !DecodeLine(line, n, &obj)) ok = false;
  }
  free(line);
  fclose(f);
  if (open >= 0) ok = false;
  free(obj.data);
  if (!ok) {
    pem_free(pem);
    return nullptr;
  }
  return pem;
}

void pem_free(pem_st* pem) {
  if (!pem) return;
  for (uint16_t i = 0; i < pem->count; ++i) free(pem->objs[i].data);
  free(pem->objs);
  free(pem);
}

}  // extern "C"

namespace {

// SubjectPublicKeyInfo: the RSA key when the algorithm is rsaEncryption.
bool parse_pubkey_info(const Der& spki, X509* cert) {
  uint32_t pos = 0;
  uint16_t tag = 0;
  Der alg, bits;
  if (!NextElement(spki.p, spki.len, &pos, &tag, &alg) || tag != 0x30) return false;
  if (!NextElement(spki.p, spki.len, &pos, &tag, &bits) || tag != 0x03) return false;
  uint32_t apos = 0;
  Der oid;
  if (!NextElement(alg.p, alg.len, &apos, &tag, &oid) || tag != 0x06) return false;
  if (!IsPkcs1Oid(oid) || oid.p[8] != kRsaEncryption) return true;  // not RSA: no key, still accepted
  cert->key_type = 1;
  if (bits.len < 1 || bits.p[0] != 0) return false;
  uint32_t kpos = 1;
  Der key;
  if (!NextElement(bits.p, bits.len, &kpos, &tag, &key) || tag != 0x30) return false;
  uint32_t ipos = 0;
  const uint8_t* n = nullptr;
  const uint8_t* e = nullptr;
  uint32_t nlen = 0, elen = 0;
  if (decode_int(key.p, key.len, &ipos, &n, &nlen) != 0 || decode_int(key.p, key.len, &ipos, &e, &elen) != 0)
    return false;
  if (nlen == 0 || elen == 0) return false;
  return RSA_pub_key_new(&cert->rsa, n, static_cast<int>(nlen), e, static_cast<int>(elen)) == 0;
}

// The rest of the signed part after the SubjectPublicKeyInfo.
bool parse_extensions(const uint8_t* p, uint32_t len, X509* cert) {
  if (len == 0) return true;
  if (len == 1) return false;
  uint32_t pos = 0;
  uint16_t tag = 0;
  Der el;
  int skipped = 0;
  for (;;) {
    if (pos >= len) return true;
    if (!NextElement(p, len, &pos, &tag, &el)) return false;
    if (tag == 0xA3) break;
    if (++skipped > 2) return true;  // neither unique identifiers nor extensions
  }
  uint32_t epos = 0;
  Der seq;
  if (!NextElement(el.p, el.len, &epos, &tag, &seq)) return false;
  if (tag != 0x30) return true;
  uint32_t spos = 0;
  while (spos < seq.len) {
    Der ext;
    if (!NextElement(seq.p, seq.len, &spos, &tag, &ext)) return false;
    if (tag != 0x30) continue;
    uint32_t xpos = 0;
    Der oid, val;
    if (!NextElement(ext.p, ext.len, &xpos, &tag, &oid)) return false;
    bool critical = false;
    if (!NextElement(ext.p, ext.len, &xpos, &tag, &val)) return false;
    if (tag == 0x01) {
      critical = val.len > 0 && val.p[0] != 0;
      if (!NextElement(ext.p, ext.len, &xpos, &tag, &val)) return false;
    }
    const bool std_arc = oid.len == 3 && oid.p[0] == 0x55 && oid.p[1] == 0x1D;
    const uint8_t x = std_arc ? oid.p[2] : 0;
    if (std_arc && x == 15) continue;  // keyUsage
    if (std_arc && x == 19) {          // basicConstraints
      uint32_t bpos = 0;
      Der bc;
      if (!NextElement(val.p, val.len, &bpos, &tag, &bc)) return false;
      if (bc.len > 0) {
        // cA is the first element when present; DER leaves out FALSE.
        uint32_t cpos = 0;
        Der ca;
        if (NextElement(bc.p, bc.len, &cpos, &tag, &ca) && tag == 0x01 && ca.len > 0 && ca.p[0] != 0)
          cert->flags |= X509_FLAG_CA;
      }
      continue;
    }
    if (std_arc && x == 17) {  // subjectAltName
      uint32_t apos = 0;
      Der names;
      if (!NextElement(val.p, val.len, &apos, &tag, &names) || tag != 0x30) return false;
      free(cert->alt_names);
      cert->alt_names = CopyBytes(names.p, names.len);
      if (!cert->alt_names) return false;
      cert->alt_len = names.len;
      continue;
    }
    if (critical) return false;
  }
  return true;
}

}  // namespace

extern "C" {

X509* X509_new(const uint8_t* der, int len) {
  if (!der || len <= 0) return nullptr;
  X509* cert = static_cast<X509*>(calloc(1, sizeof(X509)));
  if (!cert) return nullptr;
  const uint32_t total = static_cast<uint32_t>(len);
  uint32_t pos = 0, tbs_start = 0;
  uint16_t tag = 0;
  Der c, tbs, el, alg, sig;
  bool ok = false;
  do {
    if (!NextElement(der, total, &pos, &tag, &c) || tag != 0x30 || c.len == 0) break;
    uint32_t cpos = 0;
    if (!NextElement(c.p, c.len, &cpos, &tag, &tbs, &tbs_start) || tag != 0x30 || tbs.len == 0) break;
    const uint32_t tbs_whole = cpos - tbs_start;
    uint32_t t = 0;
    if (!NextElement(tbs.p, tbs.len, &t, &tag, &el)) break;
    if (tag == 0xA0 && !NextElement(tbs.p, tbs.len, &t, &tag, &el)) break;  // version, then the serial
    if (!NextElement(tbs.p, tbs.len, &t, &tag, &alg) || tag != 0x30 || !ReadPkcs1Algorithm(alg, &cert->sig_alg_inner))
      break;
    if (!NextElement(tbs.p, tbs.len, &t, &tag, &el) || tag != 0x30) break;
    cert->issuer = CopyBytes(el.p, el.len);
    cert->issuer_len = el.len;
    if (!NextElement(tbs.p, tbs.len, &t, &tag, &el) || tag != 0x30 || !ReadValidity(el, cert)) break;
    if (!NextElement(tbs.p, tbs.len, &t, &tag, &el) || tag != 0x30) break;
    cert->subject = CopyBytes(el.p, el.len);
    cert->subject_len = el.len;
    if (!cert->issuer || !cert->subject) break;
    if (!NextElement(tbs.p, tbs.len, &t, &tag, &el) || tag != 0x30 || !parse_pubkey_info(el, cert)) break;
    if (!parse_extensions(tbs.p + t, tbs.len - t, cert)) break;
    if (!NextElement(c.p, c.len, &cpos, &tag, &alg) || tag != 0x30 || !ReadPkcs1Algorithm(alg, &cert->sig_alg_outer))
      break;
    if (!NextElement(c.p, c.len, &cpos, &tag, &sig) || tag != 0x03) break;
    const uint32_t skip = (sig.len > 0 && sig.p[0] == 0) ? 1 : 0;
    cert->signature = CopyBytes(sig.p + skip, sig.len - skip);
    if (!cert->signature) break;
    cert->sig_len = sig.len - skip;
    if (cert->issuer_len == cert->subject_len && memcmp(cert->issuer, cert->subject, cert->issuer_len) == 0)
      cert->flags |= X509_FLAG_SELF_SIGNED;
    const uint8_t* ranges[1] = {c.p + tbs_start};
    const size_t lens[1] = {tbs_whole};
    if (cert->sig_alg_outer == X509_SIG_MD5_RSA)
      dv_hash_md5_v(1, ranges, lens, cert->digest);
    else if (cert->sig_alg_outer == X509_SIG_SHA1_RSA)
      dv_hash_sha1_v(1, ranges, lens, cert->digest);
    else if (cert->sig_alg_outer == X509_SIG_SHA256_RSA)
      dv_hash_sha256_v(1, ranges, lens, cert->digest);
    ok = true;
  } while (false);
  if (!ok) {
    X509_free(cert);
    return nullptr;
  }
  return cert;
}

void X509_free(X509* cert) {
  while (cert) {
    X509* next = cert->next;
    RSA_free(cert->rsa);
    free(cert->issuer);
    free(cert->subject);
    free(cert->signature);
    free(cert->alt_names);
    free(cert);
    cert = next;
  }
}

int X509_dv_alt_name(const X509* cert, int index, int* tag, const uint8_t** data, int* len) {
  if (!cert || !cert->alt_names || index < 0) return 0;
  uint32_t pos = 0;
  for (int i = 0; pos < cert->alt_len; ++i) {
    uint16_t t = 0;
    Der name;
    if (!NextElement(cert->alt_names, cert->alt_len, &pos, &t, &name)) return 0;
    if (i == index) {
      *tag = t & 0x1F;
      *data = name.p;
      *len = static_cast<int>(name.len);
      return 1;
    }
  }
  return 0;
}

int SSL_CTX_load_verify_locations(SSL_CTX* ctx, const char* file, const char* /*dir*/) {
  if (!ctx || !file) return 0;
  pem_st* pem = pem_load_types(file, PEM_KIND_CERT);
  if (!pem) return 0;
  X509* store = nullptr;
  for (uint16_t i = 0; i < pem->count; ++i) {
    // Certificates this library cannot use (other key or signature types)
    // are skipped, so a system bundle still gives its RSA roots.
    X509* cert = X509_new(pem->objs[i].data, static_cast<int>(pem->objs[i].len));
    if (!cert) continue;
    cert->next = store;
    store = cert;
  }
  const bool none_usable = pem->count > 0 && !store;
  pem_free(pem);
  if (none_usable) return 0;
  X509_free(ctx->ca);
  ctx->ca = store;
  return 1;
}

int SSL_CTX_use_certificate_chain_file(SSL_CTX* ctx, const char* file) {
  if (!ctx || !file) return 0;
  pem_st* pem = pem_load_types(file, PEM_KIND_CERT);
  if (!pem) return 0;
  pem_free(ctx->certs);
  ctx->certs = pem;
  return 1;
}

int SSL_CTX_use_certificate_file(SSL_CTX* ctx, const char* file, int type) {
  if (type != SSL_FILETYPE_PEM) return 0;
  return SSL_CTX_use_certificate_chain_file(ctx, file);
}

int SSL_CTX_use_PrivateKey_file(SSL_CTX* ctx, const char* file, int type) {
  if (!ctx || !file || type != SSL_FILETYPE_PEM) return 0;
  pem_st* pem = pem_load_types(file, PEM_KIND_PKCS8_KEY | PEM_KIND_RSA_KEY);
  if (!pem) return 0;
  int result = 0;
  do {
    if (pem->count == 0) break;
    const pem_obj& obj = pem->objs[0];
    Der rsa{obj.data, obj.len};
    uint16_t tag = 0;
    if (obj.kind == PEM_KIND_PKCS8_KEY) {
      uint32_t pos = 0;
      Der info, el, oid, octets;
      if (!NextElement(obj.data, obj.len, &pos, &tag, &info)) break;
      uint32_t ipos = 0;
      if (!NextElement(info.p, info.len, &ipos, &tag, &el) || (tag & 0x20)) break;  // version
      if (!NextElement(info.p, info.len, &ipos, &tag, &el) || !(tag & 0x20)) break;  // AlgorithmIdentifier
      uint32_t apos = 0;
      if (!NextElement(el.p, el.len, &apos, &tag, &oid) || tag != 0x06 || !IsPkcs1Oid(oid) ||
          oid.p[8] != kRsaEncryption)
        break;
      if (!NextElement(info.p, info.len, &ipos, &tag, &octets) || tag != 0x04) break;
      rsa = octets;
    }
    uint32_t pos = 0;
    Der seq;
    if (!NextElement(rsa.p, rsa.len, &pos, &tag, &seq) || tag != 0x30) break;
    uint32_t spos = 0;
    Der version;
    if (!NextElement(seq.p, seq.len, &spos, &tag, &version)) break;
    const uint8_t* v[8];
    uint32_t l[8];
    bool read_all = true;
    for (int i = 0; i < 8 && read_all; ++i)
      read_all = decode_int(seq.p, seq.len, &spos, &v[i], &l[i]) == 0 && l[i] > 0;
    if (!read_all) break;
    RSA_CTX* key = nullptr;
    if (RSA_priv_key_new(&key, v[0], static_cast<int>(l[0]), v[1], static_cast<int>(l[1]), v[2],
                         static_cast<int>(l[2]), v[3], static_cast<int>(l[3]), v[4], static_cast<int>(l[4]), v[5],
                         static_cast<int>(l[5]), v[6], static_cast<int>(l[6]), v[7], static_cast<int>(l[7])) != 0)
      break;
    RSA_free(ctx->key);
    ctx->key = key;
    result = 1;
  } while (false);
  pem_free(pem);
  return result;
}

}  // extern "C"
