#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The application's error type: its message is shown to the user as it stands.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : Message(std::move(message)), utf8_(Message.toUtf8()) {}
    const char* what() const noexcept override { return utf8_.constData(); }

    QString Message;

private:
    QByteArray utf8_;
};

// A text that does not convert to the number it must hold.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
