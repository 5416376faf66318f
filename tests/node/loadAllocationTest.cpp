// What the load allocates: a stored element far past the points the geometry
// has must not make the load reserve memory up to that element's index. Its
// own executable, since it counts every allocation of the process.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/node/knownBinding.h"
#include "tests/node/rig.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<std::size_t> largest{0};

void* allocate(std::size_t size) {
  if (counting.load() && size > largest.load()) largest.store(size);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Every form that pairs with the plain deletes below, so that all of them meet in malloc and free.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace nodetest {
namespace {

TEST(LoadAllocationTest, FarStoredWeightCostsNoMemoryUpToItsIndex) {
  Rig rig(Registration::StaticClass);
  ASSERT_TRUE(rig.ready()) << rig.error;
  const auto stored = storedForm(kKnownBindings);
  constexpr uint32_t kFar = 1u << 22;
  for (size_t k = 0; k < 6; ++k) {
    std::vector<uint32_t> logical = {0, 1, 2};
    std::vector<double> values = stored[k];
    if (k >= 3) {  // a weight for a point the geometry does not have
      logical.push_back(kFar);
      values.push_back(0.5);
    }
    ASSERT_TRUE(rig.session.setArray(rig.node, kStoredAttributes[k], logical, values));
  }
  ASSERT_TRUE(rig.bind(preSquare(), inSquare(), deformedThree())) << rig.error;
  largest.store(0);
  counting.store(true);
  const MStatus status = rig.session.evaluate(rig.node, 0);
  counting.store(false);
  EXPECT_EQ(MStatus::kSuccess, status.statusCode());
  EXPECT_EQ(loadingLines(), rig.infos());
  // Three points: nothing of the load needs more than a few bytes per point.
  EXPECT_GT(std::size_t{64} * 1024, largest.load()) << "largest single allocation while loading";
}

}  // namespace
}  // namespace nodetest
