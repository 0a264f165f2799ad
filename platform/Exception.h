#pragma once

#include <stdexcept>
#include <string>

// The platform's errors. Message() is UTF-8 text meant for the user; the
// application object shows it in its error box.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message)
        : std::runtime_error(message)
    {
    }
    std::string Message() const { return what(); }
};

// A file that is missing or cannot be opened.
class EFOpenError : public Exception {
    using Exception::Exception;
};

// A file whose content is not a picture of the kind its name says.
class EInvalidGraphic : public Exception {
    using Exception::Exception;
};

// A file that ends before what its header promises.
class EReadError : public Exception {
    using Exception::Exception;
};
