#import "platform/cocoa/cocoa_drag.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#import "platform/cocoa/cocoa_web_strings.h"
#include "platform/common/drag_reports.h"

using nuvri::platform::DragReports;
using nuvri::platform::PhysicalPosition;
using nuvri::platform::WindowEventHandler;

@implementation NuvriWebView {
  BOOL _takesDrags;
  std::unique_ptr<DragReports> _reports;
}

- (void)takeDrags {
  _takesDrags = YES;
  [self registerForDraggedTypes:@[ NSPasteboardTypeFileURL ]];
}

- (void)reportDragsTo:(WindowEventHandler)onEvent {
  _reports = std::make_unique<DragReports>(std::move(onEvent));
}

- (void)stopReportingDrags {
  _reports.reset();
}

// The local paths of the dragged files; anything that is not a local file
// has none.
- (std::vector<std::string>)pathsIn:(id<NSDraggingInfo>)drag {
  std::vector<std::string> paths;
  NSArray* urls = [drag.draggingPasteboard readObjectsForClasses:@[ [NSURL class] ]
                                                         options:@{NSPasteboardURLReadingFileURLsOnlyKey : @(YES)}];
  for (NSURL* url in urls) {
    if (url.isFileURL && url.path) paths.push_back(nuvri::platform::cocoa::text_of(url.path));
  }
  return paths;
}

// Physical pixels from the view's top left corner.
- (PhysicalPosition)positionOf:(id<NSDraggingInfo>)drag {
  const NSPoint point = [self convertPoint:drag.draggingLocation fromView:nil];
  const CGFloat top = self.isFlipped ? point.y : self.bounds.size.height - point.y;
  const CGFloat scale = self.window ? self.window.backingScaleFactor : 1;
  return {static_cast<std::int32_t>(std::lround(point.x * scale)), static_cast<std::int32_t>(std::lround(top * scale))};
}

- (NSDragOperation)draggingEntered:(id<NSDraggingInfo>)sender {
  if (!_takesDrags) return [super draggingEntered:sender];
  if (_reports) _reports->entered([self pathsIn:sender], [self positionOf:sender]);
  // Dropped files are read, never moved away from where the user keeps them.
  return NSDragOperationCopy;
}

- (NSDragOperation)draggingUpdated:(id<NSDraggingInfo>)sender {
  if (!_takesDrags) return [super draggingUpdated:sender];
  if (_reports) _reports->moved([self positionOf:sender]);
  return NSDragOperationCopy;
}

- (void)draggingExited:(id<NSDraggingInfo>)sender {
  if (!_takesDrags) {
    [super draggingExited:sender];
    return;
  }
  if (_reports) _reports->left();
}

- (BOOL)prepareForDragOperation:(id<NSDraggingInfo>)sender {
  if (!_takesDrags) return [super prepareForDragOperation:sender];
  return YES;
}

- (BOOL)performDragOperation:(id<NSDraggingInfo>)sender {
  if (!_takesDrags) return [super performDragOperation:sender];
  if (_reports) _reports->dropped([self pathsIn:sender], [self positionOf:sender]);
  // Handled, so the source does not treat the drop as failed.
  return YES;
}

// NSDraggingDestination's optional methods: the engine's view may not have
// these two, so they are passed on only where it does.
- (void)concludeDragOperation:(id<NSDraggingInfo>)sender {
  if (!_takesDrags && [WKWebView instancesRespondToSelector:_cmd]) [super concludeDragOperation:sender];
}

- (void)draggingEnded:(id<NSDraggingInfo>)sender {
  if (!_takesDrags) {
    if ([WKWebView instancesRespondToSelector:_cmd]) [super draggingEnded:sender];
    return;
  }
  // A drag that ends without an exit or a drop over the view (cancelled
  // with Escape) has left it.
  if (_reports) _reports->left();
}

@end
