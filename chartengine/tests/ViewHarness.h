// A chart view on an offscreen window, bound the way the chart manager binds it, with its events recorded.
#pragma once

#include "chartengine/DatasetFields.h"
#include "chartengine/MapManagerLink.h"
#include "chartengine/MapView.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/ChartEngineClasses.h"
#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoDatabase.h"
#include "engine/IGeoPresentationLibrary.h"
#include "engine/IGeoPresentationSet.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/SafeArray.h"
#include "platform/geodesy/cmgbase.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace viewtest {

class FakeManager final : public MapManagerLink {
public:
    int SetViewPresentation(MapView*, const std::string& presentation) override
    {
        lastPresentation = presentation;
        return 0;
    }
    int SetSymbolSize(int width, int) override
    {
        symbolWidth = width;
        return 0;
    }
    std::int32_t SymbolWidth() const override { return symbolWidth; }
    int UpdateState() const override { return updateState; }
    void SetUpdateState(int state) override { updateState = state; }
    bool IsInitialized() const override { return true; }
    HRESULT SetColorScheme(int scheme, bool reload) override
    {
        schemes.push_back(scheme);
        lastReload = reload;
        return schemeResult;
    }
    bool CalibratedPalette() const override { return calibrated; }

    std::string lastPresentation;
    std::int32_t symbolWidth = 4900;
    int updateState = 0;
    std::vector<int> schemes;
    bool lastReload = false;
    HRESULT schemeResult = S_OK;
    bool calibrated = false;
};

struct Event {
    int code = 0;
    int value = 0;
    std::string text;
};

class ViewHarness {
    // Declared before the view, so the view (and its callback into them) goes first.
    std::mutex mutex_;
    std::vector<Event> events_;
    int pictures_ = 0;

public:
    explicit ViewHarness(int width = 800, int height = 600, int viewId = 27)
        : view([this](int code, int value, MapView*, int, const char* text) {
              std::lock_guard lock(mutex_);
              events_.push_back({code, value, text ? text : ""});
              if (code == 1)
                  ++pictures_;
              return 0;
          }),
          viewId_(viewId)
    {
        window.resize(width, height);
    }
    ~ViewHarness() { view.UnInit(); }

    // Init on the window, then binds it as the chart manager does, without a database.
    bool InitAndAttach()
    {
        view.BeginUpdate();
        if (view.Init(&window, viewId_) != 1)
            return false;
        view.SetManager(&manager);
        return true;
    }

    // Presentation set and S-52 library, the database (may be null), the drawing thread and start values;
    // then the two closing brackets of the manager and of start-up.
    void Bind(IGeoDatabase* database, const TMapViewInitialValues& values = TMapViewInitialValues())
    {
        RegisterChartEngineClasses();
        RefPtr<IGeoPresentationSet> set;
        ASSERT_EQ(CoCreateInstance(CLSID_GeoPresentationSet, &set), S_OK);
        RefPtr<IGeoPresentationLibrary> library;
        ASSERT_EQ(set->LoadLibrary(nullptr, "S52", nullptr, library.Put()), S_OK);
        view.BeginUpdate();
        view.SetPresentationName("S52");
        ASSERT_EQ(view.PutInterface(3, set.Get()), S_OK);
        ASSERT_EQ(view.PutInterface(4, library.Get()), S_OK);
        ASSERT_EQ(view.PutInterface(5, library.Get()), S_OK);
        if (database) {
            ASSERT_EQ(view.AddDatabase({"Demo", database, nullptr, nullptr, true}), S_OK);
        }
        ASSERT_EQ(view.Command(11, 1), S_OK);
        view.PutInitialValues(&values);
        view.PutDisplay(values.displayCategory);
        view.SetAttached(true);
        view.EndUpdate();
        view.EndUpdate(); // start-up's bracket
    }

    int Pictures()
    {
        std::lock_guard lock(mutex_);
        return pictures_;
    }
    std::vector<Event> Events()
    {
        std::lock_guard lock(mutex_);
        return events_;
    }
    bool Logged(const std::string& text)
    {
        for (const Event& e : Events())
            if (e.code == 3 && e.text == text)
                return true;
        return false;
    }

    // Serves the GUI thread until `n` pictures were announced.
    bool WaitForPictures(int n)
    {
        return testsupport::WaitUntil([&] { return Pictures() >= n; });
    }
    // Serves the GUI thread until the drawing thread has nothing left to do and its announcements are in.
    void WaitUntilIdle()
    {
        EXPECT_TRUE(testsupport::WaitUntil([&] { return !view.IsDrawing() && !view.DrawPending(); }))
            << "the drawing thread did not finish";
        // A pass queues its announcements before it goes idle.
        QCoreApplication::processEvents();
    }

    // Binds `db` and centres the view on its first dataset at that cell's compilation scale, then waits until
    // the first picture is out and the drawing thread is idle. `scale` (optional) takes that scale.
    void ShowFirstDataset(IGeoDatabase* db, std::uint32_t* scale = nullptr)
    {
        RefPtr<IGeoDataSetIterator> it;
        ASSERT_EQ(db->EnumDataSets(it.Put()), S_OK);
        GUID key;
        ASSERT_EQ(it->Next(1, &key, nullptr), S_OK);
        SAFEARRAY* record = nullptr;
        ASSERT_EQ(db->GetDataSetInfo(key, &record), S_OK);
        std::int32_t bounds[4];
        std::memcpy(bounds, record->data.data(), sizeof bounds);
        DatasetFields fields;
        const bool read = fields.Read(record);
        SafeArrayDestroy(record);
        ASSERT_TRUE(read);
        TMapViewInitialValues v;
        v.centreLon = bounds[0] + (bounds[2] - bounds[0]) / 2;
        v.centreLat = static_cast<std::int32_t>((static_cast<std::int64_t>(bounds[1]) + bounds[3]) / 2);
        v.scale = fields.scale;
        if (scale)
            *scale = fields.scale;
        Bind(db, v);
        ASSERT_TRUE(WaitForPictures(1));
        WaitUntilIdle();
    }
    // The view's current picture painted into an image of the window's size.
    QImage Picture()
    {
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        EXPECT_EQ(view.Paint(&painter), 0);
        painter.end();
        return image;
    }

    QWidget window;
    MapView view;
    FakeManager manager;

private:
    int viewId_;
};

inline GeoPoint Deg(double lon, double lat)
{
    return {deg2nrm(lon), deg2nrm(lat)};
}

} // namespace viewtest
