#pragma once
// A gtest fixture base that makes sure a QCoreApplication runs for the test
// suite: translators are installed on the application object, and the test
// programs that are not dialog tests have none of their own.
// Base: the gtest fixture class (::testing::Test, TestWithParam<...>).

#include <QCoreApplication>

#include <memory>

namespace kestrune::test {

template <class Base>
class WithApplication : public Base {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance())
            s_app = std::make_unique<QCoreApplication>(s_argc, s_argv);
    }
    static void TearDownTestSuite() { s_app.reset(); }

private:
    static inline int s_argc = 1;
    static inline char s_name[] = "kestrune_tests";
    static inline char* s_argv[] = {s_name, nullptr};
    static inline std::unique_ptr<QCoreApplication> s_app;
};

} // namespace kestrune::test
