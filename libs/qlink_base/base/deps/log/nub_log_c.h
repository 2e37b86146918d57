/* printf-style log lines for C sources. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* Levels 0 to 3 write one line when the global level lets them through;
   the text is cut to 4095 characters. Level 4 and others write nothing. */
void msPrint(int level, const char* file, const char* function, int line, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

#ifdef __cplusplus
}
#endif
