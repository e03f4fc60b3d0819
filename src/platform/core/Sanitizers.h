#pragma once
// WELL_ADDRESS_SANITIZER is 1 in a build with AddressSanitizer, under GCC
// (__SANITIZE_ADDRESS__) and under clang (__has_feature(address_sanitizer)).
#if defined(__SANITIZE_ADDRESS__)
#define WELL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WELL_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef WELL_ADDRESS_SANITIZER
#define WELL_ADDRESS_SANITIZER 0
#endif
