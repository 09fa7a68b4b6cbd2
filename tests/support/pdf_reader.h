// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// Reads a PDF back as a reader would, with poppler's pdftotext (poppler-utils).
namespace PdfReader {

struct Word {
    int page; // 0-based
    QString text;
    QRectF box; // in points from the page's top-left
};

struct Content {
    QString error; // empty when the file was read
    int pageCount = 0;
    QSizeF pageSize = {}; // of the first page, in points
    QList<Word> words = {};
    // Each page's lines as pdftotext -layout places them, without trailing blanks;
    // empty lines inside a page are kept, those at its end dropped.
    QList<QStringList> pages = {};
};

Content read(const QString &pdfPath);

} // namespace PdfReader
