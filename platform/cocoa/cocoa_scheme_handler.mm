#import "platform/cocoa/cocoa_scheme_handler.h"

#include <cstddef>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#import "platform/cocoa/cocoa_web_strings.h"
#include "platform/common/body_stream.h"
#include "platform/common/pending_request.h"
#include "platform/common/scheme_tasks.h"

using nuvri::HttpHeader;
using nuvri::HttpHeaders;
using nuvri::HttpRequest;
using nuvri::HttpResponse;
using nuvri::platform::EventLoop;
using nuvri::platform::PendingRequest;
using nuvri::platform::RoutedSchemeHandler;
using nuvri::platform::SchemeTaskLedger;
using nuvri::platform::cocoa::ns_string;
using nuvri::platform::cocoa::text_of;

@interface NuvriSchemeHandler ()
- (BOOL)mayAnswer:(SchemeTaskLedger::Ticket)ticket;
@end

namespace {

// What a pending answer holds: the task, its ticket, and the handler whose
// ledger says whether the task is still open. Released on the main thread.
struct OpenTask {
  id<WKURLSchemeTask> task;
  SchemeTaskLedger::Ticket ticket = 0;
  NuvriSchemeHandler* handler;
};

HttpHeaders request_headers(NSURLRequest* request) {
  HttpHeaders headers;
  NSDictionary<NSString*, NSString*>* fields = request.allHTTPHeaderFields;
  for (NSString* name in fields) headers.push_back({text_of(name), text_of(fields[name])});
  return headers;
}

std::expected<std::vector<std::uint8_t>, std::string> request_body(NSURLRequest* request) {
  if (NSData* data = request.HTTPBody) {
    const auto* bytes = static_cast<const std::uint8_t*>(data.bytes);
    return std::vector<std::uint8_t>(bytes, bytes + data.length);
  }
  // Larger bodies, and a fetch's body often, come as a stream instead; only
  // one read to its end is the body.
  NSInputStream* stream = request.HTTPBodyStream;
  if (!stream) return std::vector<std::uint8_t>();
  [stream open];
  auto body = nuvri::platform::read_body_stream([stream](std::span<std::uint8_t> buffer) -> std::ptrdiff_t {
    return [stream read:buffer.data() maxLength:buffer.size()];
  });
  [stream close];
  return body;
}

NSDictionary<NSString*, NSString*>* response_headers(const HttpHeaders& headers) {
  NSMutableDictionary<NSString*, NSString*>* fields = [NSMutableDictionary dictionary];
  for (const HttpHeader& header : headers) {
    NSString* name = [NSString stringWithUTF8String:header.name.c_str()];
    NSString* value = [NSString stringWithUTF8String:header.value.c_str()];
    if (!name || !value) continue;
    // One field per name: repeated headers are joined, as HTTP allows.
    NSString* earlier = fields[name];
    fields[name] = earlier ? [NSString stringWithFormat:@"%@, %@", earlier, value] : value;
  }
  return fields;
}

// Hands the body over without a copy: the data owns the vector until the
// engine has read it.
NSData* body_data(std::vector<std::uint8_t> body) {
  if (body.empty()) return [NSData data];
  auto owned = std::make_shared<std::vector<std::uint8_t>>(std::move(body));
  return [[NSData alloc] initWithBytesNoCopy:owned->data()
                                      length:owned->size()
                                 deallocator:^(void*, NSUInteger) {
                                   (void)owned;
                                 }];
}

void finish_task(OpenTask& task, HttpResponse response) {
  // Answering a task the engine has stopped raises: such an answer is dropped.
  if (![task.handler mayAnswer:task.ticket]) return;
  NSHTTPURLResponse* reply = [[NSHTTPURLResponse alloc] initWithURL:task.task.request.URL
                                                         statusCode:response.status
                                                        HTTPVersion:@"HTTP/1.1"
                                                       headerFields:response_headers(response.headers)];
  [task.task didReceiveResponse:reply];
  if (!response.body.empty()) [task.task didReceiveData:body_data(std::move(response.body))];
  [task.task didFinish];
}

using PendingTask = PendingRequest<OpenTask, decltype(&finish_task)>;

}  // namespace

@implementation NuvriSchemeHandler {
  EventLoop* _loop;
  RoutedSchemeHandler _handler;
  SchemeTaskLedger _ledger;
}

- (instancetype)initWithLoop:(EventLoop&)loop handler:(RoutedSchemeHandler)handler {
  if ((self = [super init])) {
    _loop = &loop;
    _handler = std::move(handler);
  }
  return self;
}

- (BOOL)mayAnswer:(SchemeTaskLedger::Ticket)ticket {
  return _ledger.finish(ticket);
}

- (void)stopAllTasks {
  _ledger.stop_all();
}

- (void)webView:(WKWebView*)webView startURLSchemeTask:(id<WKURLSchemeTask>)urlSchemeTask {
  NSURLRequest* request = urlSchemeTask.request;
  auto body = request_body(request);
  if (!body) {
    // No call runs on part of its arguments: the request fails as a network
    // error would, and the page's transport sends the call again by posting.
    [urlSchemeTask didFailWithError:[NSError errorWithDomain:NSURLErrorDomain
                                                        code:NSURLErrorUnknown
                                                    userInfo:@{NSLocalizedDescriptionKey : ns_string(body.error())}]];
    return;
  }
  HttpRequest plain{
      .method = request.HTTPMethod ? text_of(request.HTTPMethod) : "GET",
      .url = text_of(request.URL.absoluteString),
      .headers = request_headers(request),
      .body = std::move(*body),
  };
  const SchemeTaskLedger::Ticket ticket = _ledger.begin((__bridge const void*)urlSchemeTask);
  auto pending = std::make_shared<PendingTask>(*_loop, OpenTask{urlSchemeTask, ticket, self}, &finish_task);
  _handler(std::move(plain), [pending](HttpResponse response) { pending->answer(std::move(response)); });
}

- (void)webView:(WKWebView*)webView stopURLSchemeTask:(id<WKURLSchemeTask>)urlSchemeTask {
  _ledger.stop((__bridge const void*)urlSchemeTask);
}

@end
