#ifndef SHELLKIT_CORE_RANDOM_BYTES_H_
#define SHELLKIT_CORE_RANDOM_BYTES_H_

#include <expected>
#include <functional>
#include <span>
#include <string>

namespace shellkit {

// Fills a buffer with unpredictable bytes, or says why it cannot.
using RandomSource =
    std::function<std::expected<void, std::string>(std::span<unsigned char>)>;

// The operating system's cryptographic random source.
std::expected<void, std::string> SystemRandomBytes(std::span<unsigned char> out);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_RANDOM_BYTES_H_
