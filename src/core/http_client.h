#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <memory>

class QNetworkAccessManager;

// One HTTP client of a window. Its fixed settings (cookies, decompression)
// come from the named constructors; the per-site settings (user agent, read
// timeout, extra headers, proxy) are set by each caller right before a fetch
// and stay on the client for its later fetches, so a header set by one
// caller is still sent by the next one on the same client.
class VexoHttpClient {
public:
    static constexpr qint64 kDefaultMaxInflatedSize = 64 * 1024 * 1024;

    // Main window: IdHTTP1 (catalogue lists) and IdHTTP2 (Veetle); both
    // inflate deflate/gzip bodies and keep no cookies.
    static VexoHttpClient mainIdHTTP1();
    static VexoHttpClient mainIdHTTP2();
    // Search window: keeps cookies, no decompression.
    static VexoHttpClient searchIdHTTP1();

    VexoHttpClient(QString name, bool keepCookies, bool decompress);
    ~VexoHttpClient();
    VexoHttpClient(VexoHttpClient &&) noexcept;
    VexoHttpClient &operator=(VexoHttpClient &&) noexcept;
    VexoHttpClient(const VexoHttpClient &) = delete;
    VexoHttpClient &operator=(const VexoHttpClient &) = delete;

    const QString &name() const { return name_; }
    bool keepsCookies() const { return keepCookies_; }
    bool decompresses() const { return decompress_; }

    // The value sent as Accept-Encoding, fixed by the kind of client.
    QByteArray acceptEncoding() const;

    const QString &userAgent() const { return userAgent_; }
    void setUserAgent(const QString &userAgent);

    // Bounds each single wait for data (connect included), not the whole
    // transfer. 0 waits forever.
    int readTimeout() const { return readTimeoutMs_; }
    void setReadTimeout(int ms) { readTimeoutMs_ = ms < 0 ? 0 : ms; }

    // Bounds the whole transfer, connect to last byte: a server that drips a
    // byte now and then never lets the read timeout fire. 0 waits forever.
    int transferDeadline() const { return transferDeadlineMs_; }
    void setTransferDeadline(int ms) { transferDeadlineMs_ = ms < 0 ? 0 : ms; }

    // Adds or replaces one request header (name compared case-insensitively).
    // Refuses names or values that would break the header block (CR, LF,
    // NUL, a colon in the name) and returns false for them.
    bool setRequestHeader(const QByteArray &name, const QByteArray &value);
    const QList<QPair<QByteArray, QByteArray>> &requestHeaders() const { return headers_; }
    // Cache-Control and Pragma "no-cache", as every catalogue fetch asks.
    void setNoCacheHeaders();
    void setReferer(const QString &referer);

    // The proxy is used only when both a host and a port in 1..65535 are set.
    void setProxy(const QString &host, int port);
    void clearProxy();
    const QString &proxyHost() const { return proxyHost_; }
    int proxyPort() const { return proxyPort_; }
    bool hasProxy() const;

    // A body above this many bytes, as received or once inflated, fails the
    // fetch; a plain body is cut off while it arrives.
    qint64 maxInflatedSize() const { return maxInflatedSize_; }
    void setMaxInflatedSize(qint64 bytes) { maxInflatedSize_ = bytes < 0 ? 0 : bytes; }

    // The manager behind the client; created on first use and owning the
    // cookie jar of the search client.
    QNetworkAccessManager *manager();

private:
    QString name_;
    bool keepCookies_ = false;
    bool decompress_ = false;
    QString userAgent_;
    int readTimeoutMs_ = 0;
    int transferDeadlineMs_ = 0;
    QList<QPair<QByteArray, QByteArray>> headers_;
    QString proxyHost_;
    int proxyPort_ = 0;
    qint64 maxInflatedSize_ = kDefaultMaxInflatedSize;
    std::unique_ptr<QNetworkAccessManager> manager_;
};
