/* Written by hand for builds without the upstream configure script (the browser build): what
   emscripten's musl C library offers. */
#ifndef ZANTIC_LIBPLIST_CONFIG_H
#define ZANTIC_LIBPLIST_CONFIG_H

#define HAVE_TM_TM_GMTOFF 1
#define HAVE_TM_TM_ZONE 1
#define HAVE_LOCALTIME_R 1
#define HAVE_GMTIME_R 1
#define HAVE_TIMEGM 1
#define HAVE_STRPTIME 1
#define HAVE_MEMMEM 1

#define PACKAGE_VERSION "2.2.0"

#endif
