#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/model/QLBaseModel.h"
#include "features/feed/QLCommentModel.h"

// One teacher's post on the class page (the server calls it a fragment). The list shows
// `thumbnailPic`, which mapping always sets to `picture`: the server's own thumbnail key is
// not trusted. Picture sizes that are not positive are replaced when the status is laid out.
// Main thread: layouts read a copy taken there.
class QLFeedStatusModel : public QLBaseModel {
 public:
  using Comments = std::vector<std::shared_ptr<QLCommentModel>>;

  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  std::string fragmentID() const { return fragmentID_.value_or(""); }
  void setFragmentID(const std::string& v) { fragmentID_ = v; }
  std::string classID() const { return classID_.value_or(""); }
  std::string className() const { return className_.value_or(""); }
  void setClassName(const std::string& v) { className_ = v; }
  std::string teacherID() const { return teacherID_.value_or(""); }
  std::string picture() const { return picture_.value_or(""); }
  void setPicture(const std::string& v) { picture_ = v; }
  std::string thumbnailPic() const { return thumbnailPic_.value_or(""); }
  void setThumbnailPic(const std::string& v) { thumbnailPic_ = v; }
  std::string content() const { return content_.value_or(""); }
  void setContent(const std::string& v) { content_ = v; }
  double picWidth() const { return picWidth_.value_or(0); }
  void setPicWidth(double v) { picWidth_ = v; }
  double picHeight() const { return picHeight_.value_or(0); }
  void setPicHeight(double v) { picHeight_ = v; }
  std::int64_t commentNum() const { return commentNum_.value_or(0); }
  void setCommentNum(std::int64_t v) { commentNum_ = v; }
  std::int64_t prizeNum() const { return prizeNum_.value_or(0); }
  void setPrizeNum(std::int64_t v) { prizeNum_ = v; }
  bool isLike() const { return isLike_.value_or(false); }
  void setIsLike(bool v) { isLike_ = v; }
  std::int64_t addTime() const { return addTime_.value_or(0); }
  void setAddTime(std::int64_t v) { addTime_ = v; }
  std::string authorUserName() const { return authorUserName_.value_or(""); }
  void setAuthorUserName(const std::string& v) { authorUserName_ = v; }
  std::string authorHeadPhoto() const { return authorHeadPhoto_.value_or(""); }
  void setAuthorHeadPhoto(const std::string& v) { authorHeadPhoto_ = v; }
  // Empty when the server sent none.
  const Comments& comments() const;
  void setComments(Comments v) { comments_ = std::move(v); }

 private:
  std::optional<std::string> fragmentID_, classID_, className_, teacherID_, picture_,
      thumbnailPic_, content_, authorUserName_, authorHeadPhoto_;
  std::optional<double> picWidth_, picHeight_;
  std::optional<std::int64_t> commentNum_, prizeNum_, addTime_;
  std::optional<bool> isLike_;
  std::optional<Comments> comments_;
};
