#pragma once
// The most bytes the game reads of each kind of answer of its web services. The web client
// stops reading past the limit and the request fails ("Answer too large"), which each
// request's callers treat as any other failed request. Each bound is generous against what
// the services really send.
#include "progression/BalanceCheck.h"

#include <cstddef>

namespace bv::AnswerLimits
{

/// The configuration file: what the game reads of a stored copy and the server publishes.
inline constexpr size_t kConfiguration = kMaxBalanceBytes;
/// The leader list of a record submission (a few hundred short rows).
inline constexpr size_t kLeaderList = size_t{256} << 10;
/// The signed server time: seconds, a separator and a signature.
inline constexpr size_t kTime = 1024;
/// An encrypted yes/no (block check, clearing a blocked profile), the terms switch file and
/// the minimum application version.
inline constexpr size_t kSmallAnswer = 1024;
/// What the profile service says to an upload or a deletion (only logged).
inline constexpr size_t kAcknowledgement = 4096;

} // namespace bv::AnswerLimits
