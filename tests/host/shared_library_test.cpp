/*
 * Looks up C functions by name in shared libraries loaded at run time, once with success and then
 * with the library or the function missing, and checks the error text left behind.
 */
#include "speech/shared_library.h"

#include <gtest/gtest.h>

#include <cmath>

namespace halvenrow::host {
namespace {

TEST(SharedLibrary, givesTheFunctionsOfALibraryThatIsThere)
{
    SharedLibrary library("libm.so.6", "libc6");
    auto* const squareRoot = library.function<double(double)>("sqrt");
    ASSERT_NE(squareRoot, nullptr) << library.error().toStdString();
    // Both 2.25 and 1.5 are exact in binary, so plain equality holds without a tolerance.
    EXPECT_EQ(squareRoot(2.25), 1.5);
    EXPECT_TRUE(library.error().isEmpty());
}

// What the carer reads when the voice cannot be had: the package to install, and what failed.
TEST(SharedLibrary, namesThePackageOfAMissingLibraryOrFunction)
{
    SharedLibrary missing("libhalvenrow-no-such-library.so.1", "halvenrow-no-such-package");
    EXPECT_EQ(missing.function<void()>("anything"), nullptr);
    EXPECT_TRUE(missing.error().startsWith(QStringLiteral(
        "libhalvenrow-no-such-library.so.1 cannot be loaded (package halvenrow-no-such-package)")))
        << missing.error().toStdString();

    SharedLibrary lacking("libm.so.6", "libc6");
    EXPECT_EQ(lacking.function<void()>("halvenrow_no_such_function"), nullptr);
    // A lookup that succeeds after a failed one does not clear the error: the text checked next
    // still names the earlier function.
    EXPECT_NE(lacking.function<double(double)>("sqrt"), nullptr);
    EXPECT_EQ(lacking.error(),
              QStringLiteral("libm.so.6 has no halvenrow_no_such_function (package libc6)"));
}

} // namespace
} // namespace halvenrow::host
