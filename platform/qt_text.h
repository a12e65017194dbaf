// Byte strings in, QStrings out and back. The program's texts are bytes that Qt shows as
// UTF-8; every conversion goes through here so no call site picks another codec.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace ruru::platform {

inline QString ToQString(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string ToBytes(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// Qt reads "[*]" in a window title as the place of its modified mark and drops it; a doubled
// one stands for itself, so a project named "a [*] b" keeps its name in the title.
inline QString ToWindowTitle(std::string_view bytes)
{
    QString text = ToQString(bytes);
    text.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    return text;
}

// Captions of buttons, menus and tabs show '&' as it is: the program uses no mnemonics.
inline QString ToCaption(std::string_view bytes)
{
    QString text = ToQString(bytes);
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}

inline std::string FromCaption(QString caption)
{
    return ToBytes(caption.replace(QLatin1String("&&"), QLatin1String("&")));
}

} // namespace ruru::platform
