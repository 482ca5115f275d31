// A stand-in weather data centre on loopback: takes subscription and data requests over HTTP, answers
// progress that grows with every poll, and then serves the delivered files (forecast data from a GRIB file,
// or the subscription document). Failure modes let tests see a server error, a cut download, a file
// that is not forecast data, one that trickles and one larger than listed.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QMap>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

class StandInDataCentre : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString gribFile;          // delivered for every data product
        QString subscriptionFile;  // delivered for subscription requests; a generated one when empty
        int step = 50;             // percent added per poll
        int failStatus = 0;        // an HTTP status answered to every poll, 0 for none
        bool truncate = false;     // delivered files stop halfway
        bool wrongContent = false; // delivered files are a web page
        int trickleMs = 0;         // delivered files come one byte every this many milliseconds
        qint64 oversize = 0;       // delivered files go on with this many bytes more than listed
        bool holdHalf = false;     // delivered files stop halfway until ReleaseHeld
    };
    explicit StandInDataCentre(QObject* parent = nullptr);
    bool listen(quint16 port = 0);
    quint16 port() const { return server_.serverPort(); }
    Options options;
    // Requests received so far (the documents as UTF-8 text).
    QStringList received;
    // The client ("name/version", its User-Agent) of each request received, in the same order.
    QStringList clients;
    int cancelled = 0;
    // Whether a delivered file is being held halfway; sends the rest of each held one.
    bool Holding() const { return !held_.isEmpty(); }
    void ReleaseHeld();
    // The generated subscription: product 7 "GFS" world-wide, wind and pressure.
    static QByteArray DefaultSubscription();
    // The e-mail reply to a request file: the complete answer and the delivered files in one bundle.
    QByteArray ReplyFor(const QByteArray& requestFile) const;

private:
    struct Job {
        QString document;
        bool subscription = false;
        bool newer = false; // the newer document form: State instead of DCAM_State
        int polls = 0;
        QDateTime received; // UTC: the stamp of the files it delivers
    };
    // Product id -> name of the subscription document's products.
    static QMap<QString, QString> ProductNames(const QByteArray& subscription);
    void serve(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& method, const QString& target, const QByteArray& body);
    QMap<QString, QString> files(const Job& job) const; // name -> source ("" generated)
    QByteArray content(const QString& source) const;
    static QString Answer(const Job& job, int percent);
    static Job JobOf(const QByteArray& body, QString& id);
    QString agent_; // User-Agent of the exchange being answered
    QTcpServer server_;
    QMap<QString, Job> jobs_;                    // by request id; "" for the subscription request
    QList<QPair<QTcpSocket*, QByteArray>> held_; // sockets and the rest of their files
};
